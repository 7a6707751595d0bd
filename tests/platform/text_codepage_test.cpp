#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/registry.h"
#include "platform/text.h"

using namespace lexaro::platform;

TEST(Utf, Utf8RoundTripKeepsSurrogatePairsAndReplacesBrokenBytes) {
    std::u16string text = u"Zürich \u20AC \U0001F600";
    EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(text)), text);
    EXPECT_EQ(utf8ToUtf16("a\xC3"), u"a\uFFFD");      // truncated sequence
    EXPECT_EQ(utf8ToUtf16("\xFF" "b"), u"\uFFFDb");   // invalid lead byte
}

TEST(Utf, TerminatedLengthNeedsATerminatorInsideTheField) {
    const uint8_t withTerminator[] = {'a', 0, 'b', 0, 0, 0, 'x', 0};
    const uint8_t without[] = {'a', 0, 'b', 0};
    EXPECT_EQ(terminatedLength(withTerminator, sizeof withTerminator), 2u);
    EXPECT_FALSE(terminatedLength(without, sizeof without).has_value());
}

struct CodePageCase {
    int page;
    std::string bytes;
    std::u16string text;
};

void PrintTo(const CodePageCase& c, std::ostream* os) { *os << "cp" << c.page; }

class CodePages : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePages, ConvertBothWays) {
    const auto& c = GetParam();
    bool lossless = false;
    EXPECT_EQ(toUtf16(c.bytes, c.page, &lossless), c.text);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(fromUtf16(c.text, c.page, &lossless), c.bytes);
    EXPECT_TRUE(lossless);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CodePages,
    ::testing::Values(CodePageCase{1252, "caf\xE9 \x80", u"caf\u00E9 \u20AC"},
                      CodePageCase{437, "\xC9\xCD\xBB \x82", u"\u2554\u2550\u2557 \u00E9"},
                      CodePageCase{1251, "\xCF\xF0\xE8\xE2\xE5\xF2", u"\u041F\u0440\u0438\u0432\u0435\u0442"},
                      CodePageCase{20866, "\xF0\xD2\xC9", u"\u041F\u0440\u0438"},
                      CodePageCase{932, "\x93\xFA\x96\x7B", u"\u65E5\u672C"},
                      CodePageCase{936, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
                      CodePageCase{949, "\xC7\xD1\xB1\xB9", u"\uD55C\uAD6D"},
                      CodePageCase{950, "\xA4\xA4\xA4\xE5", u"\u4E2D\u6587"},
                      CodePageCase{65001, "\xE2\x82\xAC", u"\u20AC"}),
    [](const auto& info) { return "cp" + std::to_string(info.param.page); });

TEST(CodePage, UnmappableCharactersAreMarkedNotDropped) {
    bool lossless = true;
    EXPECT_EQ(fromUtf16(u"a\u65E5b", 1252, &lossless), "a?b");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(toUtf16("a\x93", 932, &lossless), u"a\uFFFD");  // lead byte without its trail
    EXPECT_FALSE(lossless);
}

TEST(CodePage, SystemPagesDefaultTo1252And437AndFollowTheRegistry) {
    EXPECT_EQ(ansiCodePage(), 1252);
    EXPECT_EQ(oemCodePage(), 437);
    auto key = RegKey::create(Hive::LocalMachine, R"(SYSTEM\CurrentControlSet\Control\Nls\CodePage)");
    ASSERT_TRUE(key);
    key->setString("ACP", u"1251");
    key->setString("OEMCP", u"866");
    EXPECT_EQ(ansiCodePage(), 1251);
    EXPECT_EQ(oemCodePage(), 866);
    EXPECT_EQ(utf16ToOem(u"\u041F"), "\x8F");
}

TEST(CodePage, CharsetNamesOfGuideFiles) {
    EXPECT_EQ(codePageOfCharset("Windows-1251"), 1251);
    EXPECT_EQ(codePageOfCharset("shift_jis"), 932);
    EXPECT_EQ(codePageOfCharset("UTF-8"), 65001);
    EXPECT_EQ(codePageOfCharset("no-such-charset"), 0);
}

TEST(Utf16File, WritesAndReadsLittleEndianWithMark) {
    auto path = std::filesystem::path(std::getenv("LEXARO_HOME")) / "x.txt";
    ASSERT_TRUE(writeUtf16LeFile(path, u"106.Main\\nmenu\r\n", true));
    auto text = readUtf16LeFile(path);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, u"\uFEFF106.Main\\nmenu\r\n");
    EXPECT_EQ(readUtf16LeFile(path, 4)->size(), 2u);  // the byte limit holds
}
