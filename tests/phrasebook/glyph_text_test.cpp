// Arabic texts prepared for glyph-by-glyph drawing from the right: joined
// letter forms, and digits that still read left to right.
#include <gtest/gtest.h>

#include "phrasebook/data/script_text_layout.h"
#include "tools/ldpack/glyph_text.h"

namespace lexaro::test {
namespace {

using ldpack::prepareRightToLeftGlyphText;

TEST(GlyphText, LettersTakeTheFormOfTheirPlaceInTheWord) {
    // "باب" (door): initial beh, alef in its final form, isolated beh
    // (alef does not join to the left).
    EXPECT_EQ(prepareRightToLeftGlyphText(u"\u0628\u0627\u0628"), u"\uFE91\uFE8E\uFE8F");
    // "بيت" (house): initial beh, medial yeh, final teh.
    EXPECT_EQ(prepareRightToLeftGlyphText(u"\u0628\u064A\u062A"), u"\uFE91\uFEF4\uFE96");
    // Lam followed by alef is one ligature.
    EXPECT_EQ(prepareRightToLeftGlyphText(u"\u0644\u0627"), u"\uFEFB");
}

TEST(GlyphText, MarksAreLeftOut) {
    // "شكرًا" with tanween: the mark has no glyph cell of its own.
    std::u16string prepared = prepareRightToLeftGlyphText(u"\u0634\u0643\u0631\u064B\u0627");
    EXPECT_EQ(prepared.find(u'\u064B'), std::u16string::npos);
    EXPECT_EQ(prepared.size(), 4u);
}

TEST(GlyphText, DigitsInsideStillReadLeftToRightWhenDrawnFromTheRight) {
    // "غرفة 12": stored so that the pen, moving left from the right edge,
    // meets the word first and the digits in the order 2, 1.
    std::u16string prepared = prepareRightToLeftGlyphText(u"\u063A\u0631\u0641\u0629 12");
    ASSERT_EQ(prepared.size(), 7u);
    EXPECT_EQ(prepared.substr(4), u" 21");

    // Drawn: every character is one glyph of width 1 at x = its column.
    std::vector<phrasebook::GlyphSpan> glyphs(prepared.size(), {0, 1});
    phrasebook::LayoutBox box;
    box.width = 100;
    box.direction = phrasebook::TextDirection::RightToLeft;
    auto layout = phrasebook::layoutGlyphs(glyphs, 10, box);
    // Read left to right on the screen: "12", space, then the word.
    std::u16string screen(prepared.size(), u'?');
    int32_t left = layout.glyphs.back().x;
    for (size_t i = 0; i < prepared.size(); ++i) screen[layout.glyphs[i].x - left] = prepared[i];
    EXPECT_EQ(screen.substr(0, 3), u"12 ");
}

TEST(GlyphText, MirroredPunctuationKeepsItsMeaning) {
    // "(نعم)": the opening bracket stands at the right, drawn as ")"-shaped
    // "(" when read right to left, which the visual form makes explicit.
    std::u16string prepared = prepareRightToLeftGlyphText(u"(\u0646\u0639\u0645)");
    ASSERT_EQ(prepared.size(), 5u);
    EXPECT_EQ(prepared.front(), u')');
    EXPECT_EQ(prepared.back(), u'(');
}

}  // namespace
}  // namespace lexaro::test
