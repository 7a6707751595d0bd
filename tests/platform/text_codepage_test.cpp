#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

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

// Forms UTF-8 forbids must never decode to what they spell: an overlong
// "/" or NUL would slip past checks made on the bytes, an encoded surrogate
// would leave a lone half in the text.
TEST(Utf, Utf8DecoderRejectsOverlongFormsAndEncodedSurrogates) {
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"\xC0\xAF", u"\uFFFD"},                   // overlong "/"
        {"a\xC0\x80" "b", u"a\uFFFDb"},             // overlong NUL
        {"\xE0\x80\xAF", u"\uFFFD"},               // overlong "/" in three bytes
        {"\xF0\x82\x82\xAC", u"\uFFFD"},           // overlong euro sign
        {"\xED\xA0\x80", u"\uFFFD"},               // high surrogate
        {"\xED\xBF\xBF", u"\uFFFD"},               // low surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},           // beyond U+10FFFF
        {"\xC2\x80", u"\u0080"},                    // shortest forms at each boundary
        {"\xE0\xA0\x80", u"\u0800"},
        {"\xED\x9F\xBF", u"\uD7FF"},
        {"\xEE\x80\x80", u"\uE000"},
        {"\xF0\x90\x80\x80", u"\U00010000"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.bytes), c.text) << testing::PrintToString(c.bytes);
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
                      CodePageCase{65001, "\xE2\x82\xAC", u"\u20AC"},
                      // Pages whose converters hold a letter back until they
                      // know no combining mark follows: the last one counts.
                      CodePageCase{1255, "\xF9\xEC\xE5\xED", u"\u05E9\u05DC\u05D5\u05DD"},
                      CodePageCase{1258, "Vi\xEA\xF2t", u"Vi\u1EC7t"}),
    [](const auto& info) { return "cp" + std::to_string(info.param.page); });

TEST(CodePage, UnmappableCharactersAreMarkedNotDropped) {
    bool lossless = true;
    EXPECT_EQ(fromUtf16(u"a\u65E5b", 1252, &lossless), "a?b");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(toUtf16("a\x93", 932, &lossless), u"a\uFFFD");  // lead byte without its trail
    EXPECT_FALSE(lossless);
    EXPECT_EQ(toUtf16("ab\x81" "cd", 1258, &lossless), u"ab\uFFFDcd");  // "b" was held back
    EXPECT_FALSE(lossless);
}

// One character the page cannot hold is one mark, whether it takes one or
// two UTF-16 units; halves of pairs are marked on their own.
TEST(CodePage, EachUnmappableCharacterBecomesOneMark) {
    const struct {
        std::u16string text;
        int page;
        std::string bytes;
    } cases[] = {
        {u"a\U0001F600b", 1252, "a?b"},
        {u"\U0001F600\U0001F601", 1251, "??"},
        {u"a\xD83D" u"b", 1252, "a?b"},   // high half alone
        {u"a\xDE00" u"b", 1252, "a?b"},   // low half alone
        {u"a\xD83D", 1252, "a?"},         // high half at the end
        {u"a\xDE00\xD83D" u"b", 65001, "a??b"},
    };
    for (const auto& c : cases) {
        bool lossless = true;
        EXPECT_EQ(fromUtf16(c.text, c.page, &lossless), c.bytes) << "cp" << c.page;
        EXPECT_FALSE(lossless);
    }
}

TEST(CodePage, UnknownPageFallsBackButDoesNotClaimLossless) {
    bool lossless = true;
    EXPECT_EQ(toUtf16("caf\xE9", 1200, &lossless), u"caf\u00E9");
    EXPECT_FALSE(lossless);
    lossless = true;
    EXPECT_EQ(fromUtf16(u"caf\u00E9", 0, &lossless), "caf\xE9");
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

// A write that fails part-way (here: the file size limit, as a full card
// would) must leave the previous file as it was.
TEST(Utf16File, FailedWriteKeepsThePreviousFile) {
    auto path = std::filesystem::path(std::getenv("LEXARO_HOME")) / "keep.txt";
    ASSERT_TRUE(writeUtf16LeFile(path, u"old\r\n", true));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    bool written = writeUtf16LeFile(path, std::u16string(100000, u'x'), true);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readUtf16LeFile(path).value_or(u"").substr(0, 16), u"\uFEFFold\r\n");
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        entries += entry.path().filename().string().rfind("keep.txt", 0) == 0;
    EXPECT_EQ(entries, 1u);  // no temporary left behind
}
