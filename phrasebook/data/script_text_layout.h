#pragma once
// Where the glyphs of a bitmap-font text go inside a rectangle. Pure
// arithmetic: the drawing itself copies each placement from the strip
// bitmap (script_font_painter.h).
//
// Left to right: glyphs run from the left edge; a glyph that would pass
// the right edge starts a new line H + 1 pixels lower; unless left
// alignment is asked for, the block is centred horizontally.
// Right to left: the pen starts 5 pixels inside the right edge and moves
// left by each glyph's width; a glyph that would come closer than 5 pixels
// to the left edge starts a new line, again 5 pixels inside the right edge.
// Glyphs of zero width are skipped. Both: a line that would pass the bottom is not laid out (nor anything
// after it); the block is centred vertically (never moved up).

#include <cstdint>
#include <limits>
#include <vector>

namespace lexaro::phrasebook {

// A glyph's columns in the strip bitmap.
struct GlyphSpan {
    int32_t x = 0;
    int32_t width = 0;
    bool operator==(const GlyphSpan&) const = default;
};

enum class TextDirection { LeftToRight, RightToLeft };

struct LayoutBox {
    int32_t width = 0;
    // No height limit (and no vertical centring) when measuring.
    int32_t height = std::numeric_limits<int32_t>::max();
    TextDirection direction = TextDirection::LeftToRight;
    bool leftAligned = false;
};

// One glyph to copy: columns sourceX .. sourceX + width of the strip (all
// its glyphHeight rows) go to (x, y), relative to the box's top-left corner.
struct GlyphPlacement {
    int32_t sourceX = 0;
    int32_t width = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const GlyphPlacement&) const = default;
};

struct ScriptTextLayout {
    std::vector<GlyphPlacement> glyphs;
    int32_t glyphHeight = 0;
    int lines = 0;
    int32_t width = 0;   // the widest line
    int32_t height = 0;  // lines * H + (lines - 1)
};

constexpr int32_t kRightToLeftMargin = 5;
// Glyphs and heights beyond any screen are ignored rather than overflowing.
constexpr int32_t kMaxGlyphHeight = 4096;
constexpr int32_t kMaxGlyphWidth = 4096;

ScriptTextLayout layoutGlyphs(const std::vector<GlyphSpan>& glyphs, int32_t glyphHeight, const LayoutBox& box);

}  // namespace lexaro::phrasebook
