#pragma once
// Renders the glyphs of a bitmap font: one row of cells, a cell per
// character as wide as the character's advance, all as tall as the glyph
// height, glyphs dark on white (the device copies them with a logical AND
// onto its light background). The pixel size is the largest at which
// every glyph fits the height; all glyphs share one baseline.

#include <cstdint>
#include <string>
#include <vector>

#include "phrasebook/data/czj_file.h"

namespace lexaro::czjfont {

struct FontFace {
    std::string path;
    int index = 0;  // the face inside a collection (".ttc")
};

struct StripOptions {
    int glyphHeight = 16;
    bool monochrome = false;  // plain black and white instead of grey edges
};

struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // row by row from the top, 0 = black, 255 = white
};

struct GlyphStrip {
    phrasebook::CzjContent font;
    GreyImage image;
    int pixelSize = 0;
    std::u16string missing;  // characters no face has (stored without a glyph)
    std::string error;       // set when nothing could be rendered
    bool ok() const { return error.empty(); }
};

// `characters` as given (callers sort them). The first face that has a
// character draws it. A final entry without a glyph is appended, so that a
// reader that never draws the last entry loses no character.
GlyphStrip renderGlyphStrip(const std::u16string& characters, const std::vector<FontFace>& faces,
                            const StripOptions& options);

}  // namespace lexaro::czjfont
