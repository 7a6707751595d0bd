#pragma once
// Draws bitmap-font texts: each glyph of the layout is copied from the
// font's strip bitmap with a logical AND of source and destination, so the
// dark glyphs of the strip appear on the light background beneath.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <string_view>

#include "phrasebook/data/script_font.h"

namespace lexaro::phrasebook {

class ScriptFontPainter {
public:
    // Draws `text` into `rect` (clipped to it). Nothing is drawn when the
    // font is empty or its strip is missing or unreadable.
    void draw(QPainter& painter, const ScriptFont& font, std::u16string_view text, const QRect& rect,
              TextDirection direction, bool leftAligned = false);

    // The font's strip, loaded once per font generation.
    const QImage& strip(const ScriptFont& font);

private:
    const ScriptFont* font_ = nullptr;
    uint64_t generation_ = 0;
    QImage strip_;
};

}  // namespace lexaro::phrasebook
