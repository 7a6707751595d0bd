/*
 * Checks UiStrings, which serves texts by id. It starts from the built-in table, and a loaded
 * language file overrides it id by id, with the first pair for an id winning. Ids missing from the
 * file fall back to the built-in texts. A failed load, or useBuiltIn, returns to the built-in
 * texts alone. Only the first kInterfaceLanguageMaxBytes bytes of a file are read, and a line
 * whose CR LF lies past that limit is dropped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/strings/interface_language_file.h"
#include "app/strings/ui_strings.h"
#include "platform/text.h"
#include "tests/support/device_fixture.h"

using namespace lexaro::app;
namespace fs = std::filesystem;

namespace {

// Truncates, so rewriting a name during a test replaces the old content.
fs::path writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path path = lexaro::test::testDeviceRoot() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Prepends the byte order mark that language files start with, then writes the text as
// little-endian UTF-16.
fs::path writeLanguage(const std::string& name, std::u16string_view text) {
    std::u16string all(1, u'\xFEFF');
    all += text;
    return writeFile(name, lexaro::platform::utf16ToLeBytes(all, false));
}

TEST(UiStrings, BuiltInTextsServeEveryLookupUntilAFileIsLoaded) {
    UiStrings strings;
    EXPECT_EQ(strings.text(106), u"Menu");
    EXPECT_EQ(strings.text(112), u"About");
    // An id known to neither the file nor the built-in table gives an empty string.
    EXPECT_EQ(strings.text(424242), u"");
    EXPECT_TRUE(strings.file().empty());
}

TEST(UiStrings, FileComesFirstFirstPairWinsMissingIdsFallBack) {
    auto file = writeLanguage("LangTest.txt", u"106.Main\\nmenu\r\n106.Ignored\r\n5000.Extra\r\n");
    UiStrings strings;
    ASSERT_TRUE(strings.load(file));
    EXPECT_EQ(strings.text(106), u"Main\r\nmenu");
    EXPECT_EQ(strings.text(5000), u"Extra");
    EXPECT_EQ(strings.text(112), u"About");  // not in the file: built-in
    EXPECT_EQ(strings.text(424242), u"");
    EXPECT_EQ(strings.file(), file);

    // Going back to the built-in texts also drops ids that existed only in the file, such as 5000.
    strings.useBuiltIn();
    EXPECT_EQ(strings.text(106), u"Menu");
    EXPECT_EQ(strings.text(5000), u"");
}

TEST(UiStrings, UnreadableFileLeavesTheBuiltInTexts) {
    auto file = writeLanguage("LangGood.txt", u"106.Menü\r\n");
    UiStrings strings;
    // The second load fails, and it leaves the built-in texts rather than keeping the previously
    // loaded file.
    ASSERT_TRUE(strings.load(file));
    EXPECT_FALSE(strings.load(lexaro::test::testDeviceRoot() / "LangMissing.txt"));
    EXPECT_EQ(strings.text(106), u"Menu");
    EXPECT_TRUE(strings.file().empty());
    EXPECT_FALSE(strings.load(lexaro::test::testDeviceRoot()));  // a folder is no file
}

TEST(UiStrings, OnlyTheFirst262144BytesAreRead) {
    // Lines of 16 bytes each ("1000.abcdefg" + CR LF is 14 characters...),
    // built so that one line ends exactly at the limit and the next starts
    // right after it.
    std::u16string text;
    long id = 10000;
    const std::u16string line = u"xxxxxxxxxx";  // id (5) + "." + 10 + CR LF = 18 chars
    // The +1 counts the byte order mark, and every unit takes 2 bytes. For example, with a
    // 262144-byte limit the loop writes 7281 lines of 18 units, with ids 10000 to 17280. That is
    // 131058 units, so usedBytes is 262118.
    while ((text.size() + 1 + 18) * 2 <= kInterfaceLanguageMaxBytes) {
        text += lexaro::platform::u16(std::to_string(id++)) + u"." + line + u"\r\n";
    }
    size_t usedBytes = (text.size() + 1) * 2;
    ASSERT_LE(usedBytes, kInterfaceLanguageMaxBytes);
    // Pad with a line that fills the rest exactly: "7." + filler + CR LF.
    size_t freeChars = (kInterfaceLanguageMaxBytes - usedBytes) / 2;
    ASSERT_GE(freeChars, 4u);
    // The padding line takes freeChars units exactly: 2 for "7.", freeChars - 4 filler and 2 for
    // CR LF. In the example above freeChars is 13, which gives 9 filler units, so its CR LF ends
    // right at the limit.
    text += u"7." + std::u16string(freeChars - 4, u'f') + u"\r\n";
    text += u"8.beyond the limit\r\n";
    auto file = writeLanguage("LangBig.txt", text);
    ASSERT_GT(fs::file_size(file), kInterfaceLanguageMaxBytes);

    UiStrings strings;
    ASSERT_TRUE(strings.load(file));
    EXPECT_EQ(strings.text(10000), line);
    EXPECT_EQ(strings.text(7), std::u16string(freeChars - 4, u'f'));
    EXPECT_EQ(strings.text(8), u"");
}

TEST(UiStrings, LineCutByTheLimitIsNotUsed) {
    std::u16string text = u"1.start\r\n";
    size_t usedChars = 1 + text.size();
    size_t freeChars = kInterfaceLanguageMaxBytes / 2 - usedChars;
    // This line's CR LF lies beyond the limit.
    text += u"2." + std::u16string(freeChars - 2, u'g') + u"\r\n";
    auto file = writeLanguage("LangCut.txt", text);
    UiStrings strings;
    ASSERT_TRUE(strings.load(file));
    EXPECT_EQ(strings.text(1), u"start");
    EXPECT_EQ(strings.text(2), u"");
}

TEST(UiStrings, OddTrailingByteIsIgnored) {
    auto bytes = lexaro::platform::utf16ToLeBytes(u"\xFEFF" u"106.M\r\n", false);
    // 7 UTF-16 units make 14 bytes, and the extra 15th byte cannot form a unit.
    bytes.push_back(0x41);
    auto file = writeFile("LangOdd.txt", bytes);
    UiStrings strings;
    ASSERT_TRUE(strings.load(file));
    EXPECT_EQ(strings.text(106), u"M");
}

}  // namespace
