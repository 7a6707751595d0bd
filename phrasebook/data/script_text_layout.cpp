/*
 * Turns glyph spans into placements inside a box. LineBuilder counts lines, derives each line's y
 * from its index times glyph height plus one spacing pixel, tracks the widest line and refuses
 * lines past the bottom. layoutGlyphs moves the pen, wraps, and finally shifts the block to centre
 * it.
 */
#include "phrasebook/data/script_text_layout.h"

#include <algorithm>

namespace lexaro::phrasebook {

namespace {

// Collects lines; refuses a line whose bottom would pass the box.
class LineBuilder {
public:
    LineBuilder(int32_t glyphHeight, int32_t boxHeight) : glyphHeight_(glyphHeight), boxHeight_(boxHeight) {}

    bool startLine() {
        int64_t top = static_cast<int64_t>(lines_) * (static_cast<int64_t>(glyphHeight_) + 1);
        // The first line is always accepted, even in a box too short for it. With H 12 and box
        // height 30, line two starts at 13 and ends at 25, so it is kept; line three starts at 26
        // and ends at 38, so it is refused.
        if (lines_ > 0 && top + glyphHeight_ > boxHeight_) return false;
        ++lines_;
        lineWidth_ = 0;
        return true;
    }
    void add(ScriptTextLayout& out, const GlyphSpan& g, int32_t x) {
        int32_t y = static_cast<int32_t>(static_cast<int64_t>(lines_ - 1) * (static_cast<int64_t>(glyphHeight_) + 1));
        out.glyphs.push_back({g.x, g.width, x, y});
        lineWidth_ += g.width;
        widest_ = std::max(widest_, lineWidth_);
    }
    int lines() const { return lines_; }
    int32_t widest() const {
        return static_cast<int32_t>(std::min<int64_t>(widest_, std::numeric_limits<int32_t>::max()));
    }

private:
    int32_t glyphHeight_;
    int32_t boxHeight_;
    int lines_ = 0;
    int64_t lineWidth_ = 0;
    int64_t widest_ = 0;
};

}  // namespace

ScriptTextLayout layoutGlyphs(const std::vector<GlyphSpan>& glyphs, int32_t glyphHeight, const LayoutBox& box) {
    ScriptTextLayout out;
    out.glyphHeight = glyphHeight;
    // Heights beyond any screen would only overflow the arithmetic.
    if (glyphHeight <= 0 || glyphHeight > kMaxGlyphHeight) return out;

    LineBuilder lines(glyphHeight, box.height);
    const bool rtl = box.direction == TextDirection::RightToLeft;
    const int32_t boxWidth = std::max<int32_t>(0, box.width);
    const int32_t lineStart = rtl ? boxWidth - kRightToLeftMargin : 0;
    int32_t pen = lineStart;
    bool lineEmpty = true;
    for (const GlyphSpan& g : glyphs) {
        if (g.width <= 0 || g.width > kMaxGlyphWidth) continue;
        // Only the first glyph with a usable width opens a line, so a text without one ends with
        // zero lines and an empty, zero-sized layout.
        if (lines.lines() == 0) lines.startLine();
        // A glyph that does not fit starts a new line, unless it is alone on
        // its line already (then it could never fit and is drawn clipped).
        bool fits = rtl ? static_cast<int64_t>(pen) - g.width >= kRightToLeftMargin
                        : static_cast<int64_t>(pen) + g.width <= boxWidth;
        if (!fits && !lineEmpty) {
            if (!lines.startLine()) break;
            pen = lineStart;
        }
        // Right to left, the pen marks the right edge of the next glyph. In a box 100 wide it
        // starts at 95, and two glyphs of 40 land at 55 and 15. A third would end at -25, inside
        // the 5-pixel margin, so it wraps.
        if (rtl) {
            pen -= g.width;
            lines.add(out, g, pen);
        } else {
            lines.add(out, g, pen);
            pen += g.width;
        }
        lineEmpty = false;
    }
    out.lines = lines.lines();
    if (out.lines == 0) return out;
    out.width = lines.widest();
    out.height = static_cast<int32_t>(std::min<int64_t>(
        static_cast<int64_t>(out.lines) * glyphHeight + (out.lines - 1), std::numeric_limits<int32_t>::max()));

    int32_t dx = 0;
    // With a box 100 wide and a widest line of 61, dx is 19. The division floors, and a block
    // wider than the box stays at 0.
    if (!rtl && !box.leftAligned) dx = std::max<int32_t>(0, (boxWidth - out.width) / 2);
    int32_t dy = 0;
    if (box.height != std::numeric_limits<int32_t>::max()) dy = std::max<int32_t>(0, (box.height - out.height) / 2);
    for (auto& p : out.glyphs) {
        p.x += dx;
        p.y += dy;
    }
    return out;
}

}  // namespace lexaro::phrasebook
