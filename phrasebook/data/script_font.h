#pragma once
// A bitmap font for a language whose script the device cannot be relied on
// to draw: the characters of a ".czj" file, their glyph columns in the
// strip bitmap beside it, and the layout of texts drawn with it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "phrasebook/data/script_text_layout.h"

namespace lexaro::phrasebook {

class ScriptFont {
public:
    ScriptFont();

    // Replaces the font with the one in `czjPath`; the strip is the ".bmp"
    // of the same base name. A missing file, another version or no
    // characters leave the font empty (its texts then draw as nothing).
    // Returns whether characters were loaded.
    bool load(const std::filesystem::path& czjPath);
    void clear();

    bool empty() const { return characters_.empty(); }
    uint32_t version() const { return version_; }
    const std::u16string& characters() const { return characters_; }
    const std::vector<int32_t>& positions() const { return positions_; }
    int32_t glyphHeight() const { return glyphHeight_; }
    // The strip bitmap, or empty when the font has none (nothing is copied).
    const std::filesystem::path& stripPath() const { return stripPath_; }
    // Unique in the process and changed by every load or clear, so a
    // drawing side can tell when the strip it keeps loaded is stale.
    uint64_t generation() const { return generation_; }

    // The glyph of a character: the last entry of the character list that
    // holds it. Nothing when the font lacks the character or its glyph has
    // no width.
    std::optional<GlyphSpan> glyph(char16_t c) const;

    // Lays out `text` in `box` (see script_text_layout.h); characters
    // without a glyph are skipped.
    ScriptTextLayout layout(std::u16string_view text, const LayoutBox& box) const;
    // Widest line and total height of `text` wrapped at `width`.
    ScriptTextLayout measure(std::u16string_view text, int32_t width, TextDirection direction) const;

private:
    uint32_t version_ = 0;
    std::u16string characters_;
    std::vector<int32_t> positions_;
    int32_t glyphHeight_ = 0;
    std::filesystem::path stripPath_;
    std::unordered_map<char16_t, uint32_t> entryOf_;
    uint64_t generation_ = 0;
};

}  // namespace lexaro::phrasebook
