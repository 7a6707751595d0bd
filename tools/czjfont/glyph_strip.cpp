/*
 * Renders glyph cells in one row with FreeType and builds the matching font table.
 * renderGlyphStrip checks the height, opens every face into a wrapper that owns the library and
 * faces, then searches down from the cell height for the largest pixel size whose combined ink
 * extent fits. A first pass takes each character's advance to lay out cell positions; a second
 * loads each glyph again and darkens a white image, clipped to its cell and the cell height.
 * Characters no face has get a zero-width cell and are listed as missing.
 */
#include "tools/czjfont/glyph_strip.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>

namespace lexaro::czjfont {

namespace {

// Owns the FreeType library and every face opened through it; faces are released before the
// library, and copying is deleted so nothing is released twice.
class FreeType {
public:
    FreeType() { ok_ = FT_Init_FreeType(&library_) == 0; }
    ~FreeType() {
        for (FT_Face f : faces_) FT_Done_Face(f);
        if (ok_) FT_Done_FreeType(library_);
    }
    FreeType(const FreeType&) = delete;
    FreeType& operator=(const FreeType&) = delete;

    bool ok() const { return ok_; }
    bool open(const FontFace& face) {
        FT_Face f;
        if (FT_New_Face(library_, face.path.c_str(), face.index, &f) != 0) return false;
        faces_.push_back(f);
        return true;
    }
    bool setPixelSize(int size) {
        for (FT_Face f : faces_)
            if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(size)) != 0) return false;
        return true;
    }
    // The face that has `c`, or nullptr.
    FT_Face faceOf(char16_t c) const {
        // Faces are searched in the order they were opened, so the first given font that maps c
        // wins; a glyph index of 0 means the face lacks it.
        for (FT_Face f : faces_)
            if (FT_Get_Char_Index(f, c) != 0) return f;
        return nullptr;
    }

private:
    FT_Library library_{};
    bool ok_ = false;
    std::vector<FT_Face> faces_;
};

FT_Int32 loadFlags(bool monochrome) {
    return FT_LOAD_RENDER | (monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
}

// INT_MIN and INT_MAX mean no ink has been seen; measure only tightens them.
struct Extent {
    int top = INT_MIN;     // highest row above the baseline
    int bottom = INT_MAX;  // lowest row (exclusive), relative to the baseline
};

Extent measure(const FreeType& ft, const std::u16string& characters, bool monochrome) {
    Extent e;
    for (char16_t c : characters) {
        FT_Face face = ft.faceOf(c);
        if (!face || FT_Load_Char(face, c, loadFlags(monochrome)) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        // A glyph without rows, such as a space, has no ink and must not move the extent.
        if (g->bitmap.rows == 0) continue;
        e.top = std::max(e.top, g->bitmap_top);
        // E.g. bitmap_top 12 with 16 rows gives a bottom of -4, so that glyph's ink spans 12 -
        // (-4) = 16 rows.
        e.bottom = std::min(e.bottom, g->bitmap_top - static_cast<int>(g->bitmap.rows));
    }
    return e;
}

uint8_t coverageAt(const FT_Bitmap& bitmap, unsigned x, unsigned y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    // Mono bitmaps pack 8 pixels per byte, most significant bit first; a set bit counts as full
    // coverage.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
    return row[x];
}

}  // namespace

GlyphStrip renderGlyphStrip(const std::u16string& characters, const std::vector<FontFace>& faces,
                            const StripOptions& options) {
    GlyphStrip strip;
    if (options.glyphHeight <= 0 || options.glyphHeight > 512) {
        strip.error = "the glyph height must be 1..512 pixels";
        return strip;
    }
    FreeType ft;
    if (!ft.ok()) {
        strip.error = "FreeType cannot start";
        return strip;
    }
    for (const FontFace& face : faces)
        if (!ft.open(face)) {
            strip.error = "cannot open font " + face.path + " (face " + std::to_string(face.index) + ")";
            return strip;
        }
    if (faces.empty()) {
        strip.error = "no font given";
        return strip;
    }

    // The largest size at which every glyph fits the height.
    int size = options.glyphHeight;
    Extent extent;
    // Stops at the first size whose ink fits, or at which no character has any ink; a size
    // FreeType refuses is skipped, and if nothing fits the loop ends at 1 without trying it.
    for (; size > 1; --size) {
        if (!ft.setPixelSize(size)) continue;
        extent = measure(ft, characters, options.monochrome);
        if (extent.top == INT_MIN || extent.top - extent.bottom <= options.glyphHeight) break;
    }
    // Set again because the loop never applies size 1 and may end right after a refused size,
    // leaving the faces at another size.
    if (!ft.setPixelSize(size)) {
        strip.error = "the fonts cannot be scaled";
        return strip;
    }
    strip.pixelSize = size;
    const int height = options.glyphHeight;
    // Centre the ink band in the cell height.
    const int inkHeight = extent.top == INT_MIN ? 0 : extent.top - extent.bottom;
    // E.g. height 16 with ink from 13 above to -2 below the baseline: inkHeight 15, baseline at 13
    // + (16 - 15) / 2 = 13 rows from the top. With no ink the baseline is the bottom edge.
    const int baseline = extent.top == INT_MIN ? height : extent.top + (height - inkHeight) / 2;

    struct Cell {
        int width = 0;
        bool drawn = false;
    };
    std::vector<Cell> cells(characters.size());
    for (size_t k = 0; k < characters.size(); ++k) {
        FT_Face face = ft.faceOf(characters[k]);
        if (!face) {
            strip.missing += characters[k];
            continue;
        }
        if (FT_Load_Char(face, characters[k], loadFlags(options.monochrome)) != 0) {
            strip.missing += characters[k];
            continue;
        }
        // The advance is 26.6 fixed point; adding 32 and shifting by 6 rounds to whole pixels,
        // e.g. (640 + 32) >> 6 = 10.
        cells[k] = {static_cast<int>((face->glyph->advance.x + 32) >> 6), true};
    }

    // The appended NUL pairs with the last position pushed below, so cell k always spans
    // positions[k] to positions[k + 1], the final entry included.
    strip.font.characters = characters + u'\0';
    strip.font.positions.push_back(0);
    int x = 0;
    for (const Cell& c : cells) {
        // A negative advance counts as zero, so positions never decrease.
        x += std::max(0, c.width);
        strip.font.positions.push_back(x);
    }
    strip.font.positions.push_back(x);  // the final entry: no glyph
    strip.font.glyphHeight = height;

    // At least 1 pixel wide even when every cell is empty.
    strip.image.width = std::max(1, x);
    strip.image.height = height;
    strip.image.pixels.assign(static_cast<size_t>(strip.image.width) * height, 255);
    for (size_t k = 0; k < characters.size(); ++k) {
        if (!cells[k].drawn || cells[k].width <= 0) continue;
        FT_Face face = ft.faceOf(characters[k]);
        if (FT_Load_Char(face, characters[k], loadFlags(options.monochrome)) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        const int cellLeft = strip.font.positions[k];
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            // Rows hang from the shared baseline: bitmap_top 12 on baseline 13 puts the glyph's
            // first row at y = 1.
            int y = baseline - g->bitmap_top + static_cast<int>(row);
            if (y < 0 || y >= height) continue;
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                int cx = g->bitmap_left + static_cast<int>(col);
                if (cx < 0 || cx >= cells[k].width) continue;  // ink stays inside its own cell
                uint8_t& pixel = strip.image.pixels[static_cast<size_t>(y) * strip.image.width + cellLeft + cx];
                // The minimum keeps the darkest value where ink meets; full coverage 255 gives 0,
                // black.
                pixel = std::min<uint8_t>(pixel, static_cast<uint8_t>(255 - coverageAt(g->bitmap, col, row)));
            }
        }
    }
    return strip;
}

}  // namespace lexaro::czjfont
