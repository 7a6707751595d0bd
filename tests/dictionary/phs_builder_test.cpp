// Turning lexicons into dictionary entries (phsbuild).
#include <gtest/gtest.h>

#include "engine/dictionary/phs_dictionary.h"
#include "tests/dictionary/phs_fixtures.h"
#include "tests/support/device_fixture.h"
#include "tools/phsbuild/phs_builder.h"

namespace lexaro::test {
namespace {

using namespace engine;

// "read", "read(2)" and "Read" collapse into one word whose pronunciation comes from the first
// lexicon. That leaves five distinct spellings, and with "a.m." unreachable the report counts four
// words.
TEST(PhsBuilder, MergesLexiconsKeepingTheFirstPronunciation) {
    std::string error;
    auto units = UnitInventory::load(binDir() / "units.txt", &error);
    ASSERT_TRUE(units) << error;
    auto main = parseLexicon("read R IY D\nread(2) R EH D\ncalc K AE L K\n", *units, {}, &error);
    auto extra = parseLexicon("Read R EH D\nlexaro L EH K S AA R OW\na.m. EY EH M\nrock'n'roll R AA K AH N R OW L\n",
                              *units, {}, &error);
    ASSERT_TRUE(main && extra) << error;

    phsbuild::BuildReport report;
    auto entries = phsbuild::dictionaryEntries(phsbuild::mergeLexicons({*main, *extra}), *units, &report);
    EXPECT_EQ(report.words, 4u);
    EXPECT_EQ(report.unreachable, 1u);  // "a.m." splits at '.' before any lookup
    auto image = buildPhsImage(entries, {}, &error);
    ASSERT_TRUE(image) << error;
    std::u16string loadError;
    auto dict = PhsLoadSilently(writeTestFile("merged.phs", *image), &loadError);
    ASSERT_TRUE(dict);
    // The lookup is in capitals, so it only succeeds if case folding leads to the merged entry.
    auto t = PhsTranscribeWord(dict.get(), "READ", false);
    ASSERT_TRUE(t);
    // R IY D, from the first lexicon, through the shipped inventory.
    std::vector<PhoneId> read;
    for (const char* phone : {"R", "IY", "D"}) read.push_back(*units->phoneByName(phone));
    // The expected units come from the shipped inventory instead of fixed numbers, so they follow
    // whatever that table maps R IY D to.
    EXPECT_EQ(std::vector<uint16_t>(t->units().begin(), t->units().end()), *units->unitsOfWord(read));
    EXPECT_TRUE(PhsFind(dict.get(), "lexaro"));
    EXPECT_TRUE(PhsFind(dict.get(), "rock'n'roll"));
    // It was written but can never be found, because the transcriber cuts it at the '.' before
    // looking it up.
    EXPECT_FALSE(PhsFind(dict.get(), "a.m."));
}

// Each case has exactly one fault and expects its exact message. Duplicates are caught after
// folding, so "Tea" then "tea" clash and the message names the folded spelling. 256 units exceed
// what a one-byte count holds.
TEST(PhsBuilder, WriterRefusesEntriesItCannotStore) {
    struct Case {
        std::vector<PhsWordEntry> entries;
        std::string error;
    } cases[] = {
        {{{"", {1}, {1}}}, "empty word"},
        {{{std::string("a\0b", 3), {1}, {1}}}, "word contains a zero byte"},
        {{{"ab", {1, 2}, {1}}}, "word 'ab': phones and units differ in number"},
        {{{"ab", std::vector<uint8_t>(256, 1), std::vector<uint16_t>(256, 1)}}, "word 'ab': more than 255 units"},
        {{{"Tea", {1}, {1}}, {"tea", {2}, {2}}}, "word 'tea' appears twice"},
    };
    // A fresh error string for each case keeps an earlier message from passing for this one.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(buildPhsImage(c.entries, {}, &error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace lexaro::test
