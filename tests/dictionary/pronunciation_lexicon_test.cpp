// Reading lexicons in the CMU dictionary format.
#include <gtest/gtest.h>

#include "engine/dictionary/pronunciation_lexicon.h"
#include "tests/dictionary/phs_fixtures.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

using namespace engine;

// Turns an entry's phone ids back into inventory names, so expectations can be written as strings;
// the names carry no stress digit, so "AH0" and "EY1" in the text come back as "AH" and "EY".
std::vector<std::string> phoneNames(const UnitInventory& units, const LexiconEntry& e) {
    std::vector<std::string> names;
    for (PhoneId p : e.phones) names.emplace_back(units.phoneName(p));
    return names;
}

TEST(PronunciationLexicon, ReadsWordsStressFreePhonesAndAlternatives) {
    auto units = shippedUnits();
    const char* text =
        ";;; a comment\n"
        "tomato T AH0 M EY1 T OW2\r\n"
        "tomato(2) T AH0 M AA1 T OW2\n"
        "\n"
        "Read R IY1 D # the present tense\n"
        "read(2) R EH1 D\n";
    std::string error;
    // With the first option set to true only each word's first pronunciation is kept, so the "(2)"
    // rows are dropped and two entries remain; the ";;;" line, the blank line, the CRLF ending and
    // the trailing "#" comment must all be skipped without error.
    auto first = parseLexicon(text, units, {true}, &error);
    ASSERT_TRUE(first) << error;
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ((*first)[0].word, "tomato");
    EXPECT_EQ(phoneNames(units, (*first)[0]), (std::vector<std::string>{"T", "AH", "M", "EY", "T", "OW"}));
    EXPECT_EQ((*first)[1].word, "Read");
    EXPECT_EQ(phoneNames(units, (*first)[1]), (std::vector<std::string>{"R", "IY", "D"}));

    // With the option false all four rows are kept in file order, so index 1 is the second tomato,
    // whose fourth phone is AA rather than EY.
    auto all = parseLexicon(text, units, {false}, &error);
    ASSERT_TRUE(all) << error;
    ASSERT_EQ(all->size(), 4u);
    EXPECT_EQ((*all)[1].word, "tomato");
    EXPECT_EQ(phoneNames(units, (*all)[1])[3], "AA");
}

TEST(PronunciationLexicon, RejectsUnknownPhonesAndBareWords) {
    auto units = shippedUnits();
    std::string error;
    // Parsing stops at the first bad line with no lexicon, and the message gives the line counted
    // from 1 and the offending token.
    EXPECT_FALSE(parseLexicon("ok OW K EY\nbad B QX D\n", units, {}, &error));
    EXPECT_EQ(error, "line 2: unknown phone 'QX'");
    EXPECT_FALSE(parseLexicon("lonely\n", units, {}, &error));
    EXPECT_EQ(error, "line 1: word 'lonely' has no phones");
    // A file that does not exist also yields no lexicon.
    EXPECT_FALSE(readLexicon(testDeviceRoot() / "none.dict", units, {}, &error));
}

}  // namespace
}  // namespace lexaro::test
