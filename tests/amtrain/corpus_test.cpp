/*
 * Tests the training corpus helpers. These read the English side of phrasebook files, merge phrase
 * lists into a corpus without duplicates, and store utterances in a cache file. The cache must
 * round-trip and refuse another key, a shortened file or a missing one. Files go under the
 * per-test device root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/device_fixture.h"
#include "tools/amtrain/corpus_text.h"
#include "tools/amtrain/utterance_set.h"

namespace lexaro::amtrain {
namespace {

namespace fs = std::filesystem;

// Binary mode writes the text byte for byte, with no newline translation.
void write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST(CorpusText, ReadsTheEnglishColumnOfPhrasebookSources) {
    const fs::path folder = test::testDeviceRoot() / "phrasebook";
    fs::create_directories(folder);
    // Expected result: files are read in name order (000 before 001), and comment lines, @
    // directives, blank lines and text after '|' are dropped. The English side is trimmed, and
    // languages.txt gives no phrase.
    write(folder / "001-one.txt",
          "# comment\n@parent -1\n@name Basics | Bases\nWhere is it? | Où est-ce ?\n\n  Thank you.  | Merci.\n");
    write(folder / "000-zero.txt", "@name Zero\nHello | Bonjour\n");
    write(folder / "languages.txt", "English English en-us\n");
    std::string error;
    auto phrases = readPhrasebookPhrases(folder, &error);
    ASSERT_TRUE(phrases) << error;
    EXPECT_EQ(*phrases, (std::vector<std::string>{"Hello", "Where is it?", "Thank you."}));
}

TEST(CorpusText, AppendingKeepsTheFirstCopyOfATextAndItsRenditions) {
    std::vector<CorpusLine> corpus;
    // A text already present keeps its first rendition count, so "About" stays at 30. Only "Where
    // is the bank?" is appended, with 2.
    appendLines(corpus, {"Setup", "About"}, 30);
    appendLines(corpus, {"About", "Where is the bank?"}, 2);
    ASSERT_EQ(corpus.size(), 3u);
    EXPECT_EQ(corpus[1].text, "About");
    EXPECT_EQ(corpus[1].renditions, 30);
    EXPECT_EQ(corpus[2].renditions, 2);
}

TEST(UtteranceCache, RoundTripsAndRejectsAnotherKeyOrACutFile) {
    std::vector<Utterance> set(2);
    set[0].text = "About";
    set[0].words = {{1, 2, 3}};
    // The features are whole frames of 39 values: 4 frames here and 9 below.
    set[0].features.assign(39 * 4, 7);
    set[1].text = "Go upper level";
    set[1].words = {{4}, {5, 6}, {7}};
    set[1].features.assign(39 * 9, -3);
    const fs::path file = test::testDeviceRoot() / "cache.bin";
    ASSERT_TRUE(saveUtterances(file, "key 1", set));

    auto loaded = loadUtterances(file, "key 1");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 2u);
    EXPECT_EQ((*loaded)[1].text, "Go upper level");
    EXPECT_EQ((*loaded)[1].words, set[1].words);
    EXPECT_EQ((*loaded)[1].features, set[1].features);

    EXPECT_FALSE(loadUtterances(file, "key 2"));
    // Cutting 10 bytes off the end must make the load fail rather than return partial data.
    fs::resize_file(file, fs::file_size(file) - 10);
    EXPECT_FALSE(loadUtterances(file, "key 1"));
    EXPECT_FALSE(loadUtterances(test::testDeviceRoot() / "missing.bin", "key 1"));
}

}  // namespace
}  // namespace lexaro::amtrain
