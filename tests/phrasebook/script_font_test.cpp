// Bitmap fonts: reading ".czj" files, finding glyphs, and laying out texts
// left to right (centred) and right to left (Arabic).
#include <gtest/gtest.h>

#include "phrasebook/data/czj_file.h"
#include "phrasebook/data/script_font.h"
#include "tests/phrasebook/pack_fixture.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

using namespace phrasebook;

std::filesystem::path dir() {
    auto d = testDeviceRoot() / "fonts";
    std::filesystem::create_directories(d);
    return d;
}

// Six entries: a (10 wide), b (20), c (30), d (none), a again (40, the one
// that counts) and e (10, the last entry); glyphs are 12 high.
CzjContent sampleFont() {
    CzjContent f;
    f.characters = u"abcdae";
    f.positions = {0, 10, 30, 60, 60, 100, 110};
    f.glyphHeight = 12;
    return f;
}

ScriptFont loadedFont(const CzjContent& content = sampleFont()) {
    auto path = dir() / "Sample.czj";
    EXPECT_TRUE(writeCzjFile(path, content));
    ScriptFont font;
    font.load(path);
    return font;
}

TEST(ScriptFontFile, ReadsWhatWasWritten) {
    auto path = dir() / "Sample.czj";
    ASSERT_TRUE(writeCzjFile(path, sampleFont()));
    EXPECT_EQ(readBytes(path).size(), 12u + 6u * 6u + 4u);
    auto read = readCzjFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->characters, sampleFont().characters);
    EXPECT_EQ(read->positions, sampleFont().positions);
    EXPECT_EQ(read->glyphHeight, 12);
}

TEST(ScriptFontFile, UnusableFilesLeaveTheFontEmpty) {
    auto path = dir() / "Sample.czj";
    ASSERT_TRUE(writeCzjFile(path, sampleFont()));
    const auto good = readBytes(path);
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"version 2", [](auto& b) { patchLe32(b, 0, 2); }},
        {"no characters", [](auto& b) { patchLe32(b, 4, 0); }},
        {"count past the end", [](auto& b) { patchLe32(b, 4, 7); }},
        {"huge count", [](auto& b) { patchLe32(b, 4, 0xFFFFFFFF); }},
        {"height cut off", [](auto& b) { b.pop_back(); }},
        {"empty file", [](auto& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        writeBytes(path, bytes);
        ScriptFont font;
        EXPECT_FALSE(font.load(path)) << c.name;
        EXPECT_TRUE(font.empty()) << c.name;
        EXPECT_FALSE(font.glyph(u'a')) << c.name;
    }
    ScriptFont font;
    EXPECT_FALSE(font.load(dir() / "Missing.czj"));
}

TEST(ScriptFontFile, StripIsTheBitmapBesideIt) {
    ScriptFont font = loadedFont();
    EXPECT_TRUE(font.stripPath().empty());  // no ".bmp" yet
    writeBytes(dir() / "Sample.bmp", {'B', 'M'});
    uint64_t before = font.generation();
    ASSERT_TRUE(font.load(dir() / "Sample.czj"));
    EXPECT_EQ(font.stripPath(), dir() / "Sample.bmp");
    EXPECT_NE(font.generation(), before);
}

TEST(ScriptFontGlyphs, LastEntryOfACharacterWinsAndEmptyGlyphsAreSkipped) {
    ScriptFont font = loadedFont();
    EXPECT_EQ(font.glyph(u'a'), (GlyphSpan{60, 40}));
    EXPECT_EQ(font.glyph(u'b'), (GlyphSpan{10, 20}));
    EXPECT_FALSE(font.glyph(u'd'));  // zero width
    EXPECT_FALSE(font.glyph(u'z'));  // not in the font
    // The last entry has its glyph like every other.
    EXPECT_EQ(font.glyph(u'e'), (GlyphSpan{100, 10}));
}

TEST(ScriptFontGlyphs, BackwardPositionsGiveNoGlyph) {
    CzjContent f = sampleFont();
    f.positions[2] = 5;  // 'b' would span 10 .. 5
    ScriptFont font = loadedFont(f);
    EXPECT_FALSE(font.glyph(u'b'));
    EXPECT_TRUE(font.layout(u"b", {200, 100, TextDirection::LeftToRight, false}).glyphs.empty());
}

std::vector<int32_t> xs(const ScriptTextLayout& layout) {
    std::vector<int32_t> out;
    for (const auto& g : layout.glyphs) out.push_back(g.x);
    return out;
}
std::vector<int32_t> ys(const ScriptTextLayout& layout) {
    std::vector<int32_t> out;
    for (const auto& g : layout.glyphs) out.push_back(g.y);
    return out;
}

TEST(ScriptTextLayoutTest, LeftToRightIsCentredAndWrapsOneLineLower) {
    ScriptFont font = loadedFont();
    // b c b = 20 + 30 + 20 = 70 in a 100 wide box: centred by 15.
    auto one = font.layout(u"bcb", {100, 100, TextDirection::LeftToRight, false});
    EXPECT_EQ(xs(one), (std::vector<int32_t>{15, 35, 65}));
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(one.height, 12);
    EXPECT_EQ(ys(one), (std::vector<int32_t>{44, 44, 44}));  // (100 - 12) / 2

    // c c c = 90 in a 70 wide box: the third glyph starts a line 13 lower.
    auto wrapped = font.layout(u"ccc", {70, 100, TextDirection::LeftToRight, false});
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_EQ(wrapped.width, 60);
    EXPECT_EQ(wrapped.height, 25);
    EXPECT_EQ(xs(wrapped), (std::vector<int32_t>{5, 35, 5}));
    EXPECT_EQ(ys(wrapped), (std::vector<int32_t>{37, 37, 50}));

    auto left = font.layout(u"ccc", {70, 100, TextDirection::LeftToRight, true});
    EXPECT_EQ(xs(left), (std::vector<int32_t>{0, 30, 0}));
}

TEST(ScriptTextLayoutTest, SkipsUnknownCharactersAndStopsAtTheBottom) {
    ScriptFont font = loadedFont();
    auto skipped = font.layout(u"xbdz", {100, 12, TextDirection::LeftToRight, true});
    ASSERT_EQ(skipped.glyphs.size(), 1u);
    EXPECT_EQ(skipped.glyphs[0].sourceX, 10);

    // Lines are 12 high with 1 between: a 30 high box holds two of the three.
    auto cut = font.layout(u"ccc", {30, 30, TextDirection::LeftToRight, true});
    EXPECT_EQ(cut.lines, 2);
    EXPECT_EQ(cut.glyphs.size(), 2u);
    EXPECT_EQ(ys(cut), (std::vector<int32_t>{2, 15}));  // (30 - 25) / 2

    // A box lower than one line still shows that line, never moved up.
    auto low = font.layout(u"c", {30, 5, TextDirection::LeftToRight, true});
    EXPECT_EQ(ys(low), (std::vector<int32_t>{0}));
}

TEST(ScriptTextLayoutTest, RightToLeftStartsFiveInsideAndWrapsBeforeFiveFromTheLeft) {
    ScriptFont font = loadedFont();
    // b c b from the right edge of a 100 wide box: 95 - 20, 75 - 30, 45 - 20.
    auto one = font.layout(u"bcb", {100, 12, TextDirection::RightToLeft, false});
    EXPECT_EQ(xs(one), (std::vector<int32_t>{75, 45, 25}));

    // c c c in 70: 65 - 30 = 35, 35 - 30 = 5 (exactly 5 from the left: fits),
    // the third would reach -25 and starts the next line at the right again.
    auto wrapped = font.layout(u"ccc", {70, 100, TextDirection::RightToLeft, false});
    EXPECT_EQ(xs(wrapped), (std::vector<int32_t>{35, 5, 35}));
    EXPECT_EQ(ys(wrapped), (std::vector<int32_t>{37, 37, 50}));
    for (const auto& g : wrapped.glyphs) EXPECT_GE(g.x, 5);

    // One more pixel of width to fill: the second glyph would come to 4.
    auto tighter = font.layout(u"cc", {69, 100, TextDirection::RightToLeft, false});
    EXPECT_EQ(tighter.lines, 2);
}

TEST(ScriptTextLayoutTest, AGlyphWiderThanTheBoxStaysAloneOnItsLine) {
    ScriptFont font = loadedFont();
    auto layout = font.layout(u"cb", {20, 100, TextDirection::LeftToRight, true});
    EXPECT_EQ(layout.lines, 2);
    EXPECT_EQ(xs(layout), (std::vector<int32_t>{0, 0}));
    auto rtl = font.layout(u"cb", {20, 100, TextDirection::RightToLeft, false});
    EXPECT_EQ(rtl.lines, 2);
}

TEST(ScriptTextLayoutTest, MeasureHasNoHeightLimit) {
    ScriptFont font = loadedFont();
    auto m = font.measure(u"cccccccccc", 30, TextDirection::LeftToRight);
    EXPECT_EQ(m.lines, 10);
    EXPECT_EQ(m.width, 30);
    EXPECT_EQ(m.height, 10 * 12 + 9);
    EXPECT_EQ(font.measure(u"", 30, TextDirection::LeftToRight).height, 0);
}

}  // namespace
}  // namespace lexaro::test
