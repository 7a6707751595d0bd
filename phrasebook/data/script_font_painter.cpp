/*
 * Draws bitmap-font text with Qt. strip() keeps one decoded strip image and reloads it when the
 * font object or its generation changes. draw() lays the text out for the target rectangle, then
 * ANDs each glyph's strip columns onto the painter inside a saved, clipped state.
 */
#include "phrasebook/data/script_font_painter.h"

#include <QString>

namespace lexaro::phrasebook {

const QImage& ScriptFontPainter::strip(const ScriptFont& font) {
    // Comparing both the address and the generation drops the cached image for a different font
    // object and for a reload of the same one.
    if (font_ != &font || generation_ != font.generation()) {
        font_ = &font;
        generation_ = font.generation();
        strip_ = QImage();
        if (!font.stripPath().empty()) {
            QImage loaded(QString::fromStdString(font.stripPath().string()));
            if (!loaded.isNull()) strip_ = loaded.convertToFormat(QImage::Format_RGB32);
        }
    }
    return strip_;
}

void ScriptFontPainter::draw(QPainter& painter, const ScriptFont& font, std::u16string_view text, const QRect& rect,
                             TextDirection direction, bool leftAligned) {
    if (font.empty() || rect.isEmpty()) return;
    const QImage& image = strip(font);
    if (image.isNull()) return;

    LayoutBox box;
    box.width = rect.width();
    box.height = rect.height();
    box.direction = direction;
    box.leftAligned = leftAligned;
    ScriptTextLayout layout = font.layout(text, box);

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    const QRect stripBounds = image.rect();
    for (const GlyphPlacement& g : layout.glyphs) {
        // A glyph whose columns lie partly outside the strip copies what exists.
        QRect source = QRect(g.sourceX, 0, g.width, layout.glyphHeight) & stripBounds;
        if (source.isEmpty()) continue;
        // A strip clipped on the left moves the target right by the same amount: sourceX -3 with
        // width 10 copies columns 0..6 to x + 3.
        QPoint target(rect.left() + g.x + (source.left() - g.sourceX), rect.top() + g.y);
        painter.drawImage(target, image, source);
    }
    painter.restore();
}

}  // namespace lexaro::phrasebook
