/*
 * Loads a bitmap font's character table from a ".czj" file and maps each character to its
 * horizontal span in the strip bitmap, then lays out text from those spans. Every clear or load
 * gives the font a fresh generation number.
 */
#include "phrasebook/data/script_font.h"

#include <atomic>

#include "phrasebook/data/czj_file.h"

namespace lexaro::phrasebook {

namespace {
// Unique across every font of the process, so a (font, generation) pair
// never repeats even when a font object is replaced by another.
uint64_t nextGeneration() {
    static std::atomic<uint64_t> counter{0};
    // The counter is pre-incremented from 0, so the first generation is 1.
    return ++counter;
}
}  // namespace

ScriptFont::ScriptFont() : generation_(nextGeneration()) {}

void ScriptFont::clear() {
    version_ = 0;
    characters_.clear();
    positions_.clear();
    glyphHeight_ = 0;
    stripPath_.clear();
    entryOf_.clear();
    generation_ = nextGeneration();
}

bool ScriptFont::load(const std::filesystem::path& czjPath) {
    // The font is cleared first, so a failed read leaves an empty font with a new generation.
    clear();
    auto file = readCzjFile(czjPath);
    if (!file) return false;
    version_ = file->version;
    characters_ = std::move(file->characters);
    positions_ = std::move(file->positions);
    glyphHeight_ = file->glyphHeight;
    for (uint32_t k = 0; k < characters_.size(); ++k) entryOf_[characters_[k]] = k;  // the last entry wins

    std::filesystem::path strip = czjPath;
    strip.replace_extension(".bmp");
    std::error_code ec;
    if (std::filesystem::is_regular_file(strip, ec)) stripPath_ = strip;
    return true;
}

std::optional<GlyphSpan> ScriptFont::glyph(char16_t c) const {
    auto it = entryOf_.find(c);
    if (it == entryOf_.end()) return std::nullopt;
    uint32_t k = it->second;
    // The width is taken in 64 bits so that the difference of two int32 positions cannot overflow;
    // positions 10 and 18 give a width of 8.
    int64_t width = static_cast<int64_t>(positions_[k + 1]) - positions_[k];
    if (width <= 0 || width > kMaxGlyphWidth) return std::nullopt;
    return GlyphSpan{positions_[k], static_cast<int32_t>(width)};
}

ScriptTextLayout ScriptFont::layout(std::u16string_view text, const LayoutBox& box) const {
    std::vector<GlyphSpan> glyphs;
    glyphs.reserve(text.size());
    // Characters without a usable glyph are skipped, not drawn as gaps.
    for (char16_t c : text)
        if (auto g = glyph(c)) glyphs.push_back(*g);
    return layoutGlyphs(glyphs, glyphHeight_, box);
}

ScriptTextLayout ScriptFont::measure(std::u16string_view text, int32_t width, TextDirection direction) const {
    LayoutBox box;
    box.width = width;
    box.direction = direction;
    box.leftAligned = true;
    return layout(text, box);
}

}  // namespace lexaro::phrasebook
