/*
 * Checks every language file shipped in the bin folder. Each file must be UTF-16LE text with a
 * byte order mark, end in CR LF, and have no line that lacks an entry. Each file must also
 * translate every built-in string exactly once and keep its placeholders and trailing blanks. The
 * quoted spoken commands must stay in English, and each language must show up in the interface
 * language menu. The language names drive both the per-file test instances and the menu check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "app/strings/builtin_strings.h"
#include "app/strings/interface_language_file.h"
#include "app/strings/interface_languages.h"
#include "app/strings/ui_strings.h"
#include "platform/text.h"
#include "tests/support/device_fixture.h"

using namespace lexaro::app;
namespace fs = std::filesystem;

namespace {

// Each name stands for both the file Lang<name>.txt in the bin folder and the name the menu is
// expected to show.
const char* const kShipped[] = {"German", "French", "Spanish"};

// What a translation must carry over unchanged: printf fields, the program
// folder marker, line breaks and HTML tags, in their order.
std::vector<std::string> invariantParts(const std::u16string& text) {
    // The pattern matches printf fields (flags, width, optional precision, conversion letter), the
    // :PATH: marker, CR LF and HTML tags. Comparing the two lists checks both count and order. For
    // example, "Load %s\r\n<b>" gives {"%s", "\r\n", "<b>"}. The text is converted to UTF-8 first
    // because std::regex works on char strings.
    static const std::regex token(R"(%[-+ #0]*[0-9]*(\.[0-9]+)?[a-zA-Z]|:PATH:|\r\n|<[^>]*>)");
    std::string utf8 = lexaro::platform::utf16ToUtf8(text);
    std::vector<std::string> parts;
    for (std::sregex_iterator it(utf8.begin(), utf8.end(), token), end; it != end; ++it) {
        parts.push_back(it->str());
    }
    return parts;
}

class ShippedLanguage : public ::testing::TestWithParam<const char*> {
protected:
    fs::path file() const { return lexaro::test::binDir() / ("Lang" + std::string(GetParam()) + ".txt"); }
};

TEST_P(ShippedLanguage, IsAWellFormedFileTheProgramReadsWhole) {
    std::ifstream in(file(), std::ios::binary);
    ASSERT_TRUE(in) << file();
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Four bytes is the least that holds two UTF-16 units, so the substr(text.size() - 2) below
    // cannot underflow.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_LE(bytes.size(), kInterfaceLanguageMaxBytes);
    // FF FE is the little-endian UTF-16 byte order mark.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    auto text = lexaro::platform::utf16FromLeBytes(bytes.data(), bytes.size());
    EXPECT_EQ(text.substr(text.size() - 2), u"\r\n");
    // Every line is an entry: no line lacks its number.
    auto entries = parseInterfaceLanguageText(text);
    // Counts CR LF pairs, stepping past each one. Since a final line without CR LF is never used,
    // a match with the entry count means every line holds an entry and the file ends in CR LF.
    size_t lines = 0;
    for (size_t i = 0; (i = text.find(u"\r\n", i)) != std::u16string::npos; i += 2) ++lines;
    EXPECT_EQ(entries.size(), lines);
}

TEST_P(ShippedLanguage, TranslatesEveryBuiltInTextKeepingItsPlaceholders) {
    UiStrings strings;
    ASSERT_TRUE(strings.load(file()));
    std::set<long> builtInIds;
    for (const auto& entry : builtInStrings()) {
        builtInIds.insert(entry.id);
        // find_if takes the first match for an id, which is the pair that would be used.
        // Duplicates are caught by the second loop.
        auto translated = std::find_if(strings.fileEntries().begin(), strings.fileEntries().end(),
                                       [&](const auto& e) { return e.id == entry.id; });
        ASSERT_NE(translated, strings.fileEntries().end()) << "string " << entry.id << " missing";
        EXPECT_FALSE(translated->text.empty()) << "string " << entry.id;
        EXPECT_EQ(invariantParts(translated->text), invariantParts(entry.text)) << "string " << entry.id;
        // Labels followed directly by a value keep their trailing blank.
        EXPECT_EQ(entry.text.back() == u' ', translated->text.back() == u' ') << "string " << entry.id;
    }
    // Counting per id catches ids the program does not know and ids that appear twice in the file.
    std::map<long, int> counts;
    for (const auto& entry : strings.fileEntries()) {
        EXPECT_TRUE(builtInIds.count(entry.id)) << "string " << entry.id << " is not in the built-in table";
        EXPECT_EQ(++counts[entry.id], 1) << "string " << entry.id << " twice";
    }
}

TEST_P(ShippedLanguage, SpokenCommandsStayInEnglish) {
    UiStrings strings;
    ASSERT_TRUE(strings.load(file()));
    for (long id : {116L, 117L, 118L, 120L, 122L}) {
        auto english = lexaro::platform::utf16ToUtf8(builtInString(id));
        auto translated = strings.utf8(id);
        // The search starts at 1 to skip the opening quote, and the +1 keeps the closing quote. A
        // text of the form "X" rest therefore gives the command "X" with its quotes.
        std::string command = english.substr(0, english.find('"', 1) + 1);
        // rfind with a start position of 0 only matches at the very beginning, so this is a
        // starts-with test.
        EXPECT_EQ(translated.rfind(command, 0), 0u) << "string " << id << ": " << translated;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguage, ::testing::ValuesIn(kShipped),
                         [](const auto& info) { return std::string(info.param); });

// Uses the same listing the menu uses, on the real bin folder.
TEST(ShippedLanguages, AreOfferedInTheMenu) {
    auto list = listInterfaceLanguages(lexaro::test::binDir());
    std::vector<std::string> names;
    for (const auto& language : list) names.push_back(lexaro::platform::utf16ToUtf8(language.name));
    for (const char* name : kShipped) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

}  // namespace
