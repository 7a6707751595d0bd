/*
 * Checks the UTF-8 source form of the string table. It skips notes and blank lines, records each
 * entry with its line number, and reports lines that lack a number, negative ids and duplicates.
 * It also checks that `interfaceLanguageFileBytes` writes a UTF-16LE file the runtime parser reads
 * back as the same texts.
 */
#include <gtest/gtest.h>

#include "app/strings/interface_language_file.h"
#include "app/strings/string_table_source.h"
#include "platform/text.h"

using namespace lexaro::app;

namespace {

TEST(StringTableSource, NotesAreSkippedAndBadLinesReported) {
    auto source = parseStringTableSource(
        "# a note. with a full stop\n"
        "\n"
        "106.Main\\nmenu\r\n"
        "17.Source language: \n"
        "no number here\n"
        "-5.negative\n"
        "106.again\n"
        "2052.Flight \xE2\x84\x96");
    ASSERT_EQ(source.entries.size(), 3u);
    EXPECT_EQ(source.entries[0].id, 106);
    // In the source the escape stays as backslash-n, and only the runtime parser expands it. The
    // CR before LF is dropped from the text.
    EXPECT_EQ(source.entries[0].text, u"Main\\nmenu");
    EXPECT_EQ(source.entries[0].line, 3);
    EXPECT_EQ(source.entries[1].text, u"Source language: ");
    EXPECT_EQ(source.entries[2].text, u"Flight \u2116");
    ASSERT_EQ(source.problems.size(), 3u);
    EXPECT_EQ(source.problems[0].rfind("line 5:", 0), 0u);
    EXPECT_EQ(source.problems[1].rfind("line 6:", 0), 0u);
    EXPECT_NE(source.problems[2].find("appears twice"), std::string::npos);
}

TEST(StringTableSource, Utf8ByteOrderMarkIsNoText) {
    // The UTF-8 byte order mark is not taken as text, so "# note" is still seen as a note and
    // raises no problem.
    auto source = parseStringTableSource("\xEF\xBB\xBF# note\n106.Menu\n");
    EXPECT_TRUE(source.problems.empty());
    ASSERT_EQ(source.entries.size(), 1u);
    EXPECT_EQ(source.entries[0].id, 106);
}

TEST(StringTableSource, WrittenFileReadsBackAsTheSameTexts) {
    // The first entry keeps its printf field and the last keeps its trailing blank. The checks
    // below confirm that neither is altered on the way to the file.
    auto source = parseStringTableSource("1.Cannot load %s\n2025.one\\ntwo\n5.Target: \n");
    auto bytes = interfaceLanguageFileBytes(source);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    auto text = lexaro::platform::utf16FromLeBytes(bytes.data(), bytes.size());
    EXPECT_EQ(text.substr(text.size() - 2), u"\r\n");  // the last line is used too

    auto entries = parseInterfaceLanguageText(text);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].id, 1);
    EXPECT_EQ(entries[0].text, u"Cannot load %s");
    // The escape written in the source only becomes CR LF when the runtime parser reads the file.
    EXPECT_EQ(entries[1].text, u"one\r\ntwo");
    EXPECT_EQ(entries[2].text, u"Target: ");
}

}  // namespace
