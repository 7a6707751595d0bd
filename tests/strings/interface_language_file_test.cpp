/*
 * Checks how the interface language parser turns UTF-16 text into (id, text) pairs. The
 * parameterised cases each feed a short text and expect the pairs in file order, covering line
 * endings, the byte order mark, skipped lines and id parsing. Two plain tests pin down the helpers
 * the parser uses: `parseStringId` and `expandLineBreaks`.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/strings/interface_language_file.h"
#include "platform/text.h"

using namespace lexaro::app;

namespace {

// Flattens the list to plain pairs so EXPECT_EQ compares the whole list at once and prints both
// sides on a mismatch.
std::vector<std::pair<long, std::u16string>> pairs(const UiStringList& list) {
    std::vector<std::pair<long, std::u16string>> out;
    for (const auto& e : list) out.emplace_back(e.id, e.text);
    return out;
}

struct ParseCase {
    const char* name;
    std::u16string text;
    std::vector<std::pair<long, std::u16string>> expected;
};

// gtest calls this to print a failing parameter, so the report shows the case name rather than the
// raw UTF-16 text.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class InterfaceLanguageParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(InterfaceLanguageParsing, YieldsThePairsInFileOrder) {
    EXPECT_EQ(pairs(parseInterfaceLanguageText(GetParam().text)), GetParam().expected);
}

// Each case name becomes the test name, so names must stay unique and be valid identifiers. In the
// id case, "12abc" yields 12 and "abc" yields 0, the way a leading-number conversion reads them.
INSTANTIATE_TEST_SUITE_P(
    Lines, InterfaceLanguageParsing,
    ::testing::Values(
        ParseCase{"BackslashNBecomesALineBreak", u"106.Main\\nmenu\r\n", {{106, u"Main\r\nmenu"}}},
        ParseCase{"ByteOrderMarkCountsAsABlank", u"\xFEFF" u"106.Menu\r\n112.About\r\n",
                  {{106, u"Menu"}, {112, u"About"}}},
        ParseCase{"LastLineWithoutCrLfIsNotUsed", u"1.a\r\n2.b", {{1, u"a"}}},
        ParseCase{"OnlyCrLfEndsALine", u"1.a\nb\rc\r\n", {{1, u"a\nb\rc"}}},
        ParseCase{"LinesWithoutFullStopAreSkipped", u"title\r\n\r\n3.c\r\n", {{3, u"c"}}},
        ParseCase{"TextRunsFromTheFirstFullStop", u"4.a. b.\r\n5.\r\n", {{4, u"a. b."}, {5, u""}}},
        ParseCase{"DuplicatesStayInOrder", u"7.first\r\n7.second\r\n", {{7, u"first"}, {7, u"second"}}},
        ParseCase{"IdReadLikeALongNumber", u" 8.x\r\n+9.y\r\n-10.z\r\n12abc.w\r\nabc.v\r\n",
                  {{8, u"x"}, {9, u"y"}, {-10, u"z"}, {12, u"w"}, {0, u"v"}}},
        ParseCase{"EmptyFile", u"", {}},
        ParseCase{"OnlyAByteOrderMark", u"\xFEFF", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Out-of-range ids clamp to LONG_MAX or LONG_MIN instead of wrapping. The exact bounds used here
// are the 64-bit limits. An empty string or a lone sign reads as 0.
TEST(StringId, OverflowSaturatesLikeTheCLibrary) {
    EXPECT_EQ(parseStringId(u"99999999999999999999999"), LONG_MAX);
    EXPECT_EQ(parseStringId(u"-99999999999999999999999"), LONG_MIN);
    EXPECT_EQ(parseStringId(u"-9223372036854775808"), LONG_MIN);
    EXPECT_EQ(parseStringId(u"9223372036854775807"), LONG_MAX);
    EXPECT_EQ(parseStringId(u""), 0);
    EXPECT_EQ(parseStringId(u"-"), 0);
}

// Replacement runs once, left to right. In "\\\\n" the first backslash stays as it is and the
// following backslash-n becomes CR LF. A backslash at the very end has nothing to pair with and is
// kept.
TEST(LineBreaks, EverySequenceIsExpandedOnce) {
    EXPECT_EQ(expandLineBreaks(u"a\\n\\nb\\"), u"a\r\n\r\nb\\");
    EXPECT_EQ(expandLineBreaks(u"\\\\n"), u"\\\r\n");
}

}  // namespace
