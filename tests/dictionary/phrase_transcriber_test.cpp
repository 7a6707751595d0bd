// The engine's phrase transcriber: word splitting, dictionary units, the
// ranked mode's letter-to-sound fallback and the placeholder of a phrase
// that cannot be transcribed.
#include <gtest/gtest.h>

#include "engine/dictionary/phrase_transcriber.h"
#include "platform/message_box.h"
#include "tests/dictionary/phs_fixtures.h"
#include "tests/support/device_fixture.h"
#include "tools/ltstrain/lts_trainer.h"

namespace lexaro::test {
namespace {

using namespace engine;

class PhraseTranscription : public ::testing::Test {
protected:
    void SetUp() override {
        std::u16string loadError;
        dictionary_ = PhsLoadSilently(writeTestFile("words.phs", sampleImage()), &loadError);
        ASSERT_TRUE(dictionary_);
        std::string error;
        auto units = UnitInventory::load(binDir() / "units.txt", &error);
        ASSERT_TRUE(units) << error;
        auto lexicon = parseLexicon("zag Z AE G\nzig Z IH G\nbag B AE G\nbig B IH G\ngib G IH B\n", *units, {}, &error);
        ASSERT_TRUE(lexicon) << error;
        ltstrain::TrainingOptions options;
        options.ngram.order = 2;
        auto model = ltstrain::trainLetterToSound(*lexicon, *units, options, nullptr, &error);
        ASSERT_TRUE(model) << error;
        letterToSound_ = LetterToSound::fromModel(std::move(*model), *units, &error);
        ASSERT_TRUE(letterToSound_) << error;
    }
    PhraseTranscriber transcriber() const { return PhraseTranscriber(dictionary_.get(), letterToSound_.get()); }

    PhsDictionaryPtr dictionary_;
    std::unique_ptr<LetterToSound> letterToSound_;
};

TEST(PhraseWords, SplitAtTheEnginesSeparatorsOnly) {
    using Words = std::vector<std::string_view>;
    struct Case {
        std::string_view text;
        Words words;
    } cases[] = {
        {"Where is the station?", {"Where", "is", "the", "station"}},
        {"a\\b&c d.e,f:g\"h;i!j?k\tl\nm", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"}},
        // Apostrophes, hyphens, brackets, slashes and carriage returns stay
        // inside words.
        {"don't check-in (now)/later\r", {"don't", "check-in", "(now)/later\r"}},
        {"  ..  ", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PhraseTranscriber::splitWords(c.text), c.words) << c.text;
}

TEST_F(PhraseTranscription, JoinsTheWordsUnitsWithoutPauses) {
    platform::ScriptedMessageBoxes boxes;
    for (bool ranked : {false, true}) {
        auto phrase = transcriber().transcribe("Hello, World!", ranked);
        EXPECT_EQ(phrase.units, (std::vector<uint16_t>{25, 12, 30, 34, 45, 21, 30, 18}));
        EXPECT_EQ(phrase.text, "Hello, World!");
        EXPECT_FALSE(phrase.placeholder);
    }
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(PhraseTranscription, MissingWordMakesAPlaceholderAfterBothMessages) {
    platform::ScriptedMessageBoxes boxes;
    // 0x82 is e acute in code page 437, the OEM page of the test device.
    auto phrase = transcriber().transcribe("hello caf\x82 zig", false);
    EXPECT_EQ(phrase.units, (std::vector<uint16_t>{kPlaceholderUnit}));
    EXPECT_EQ(phrase.text, " ");
    EXPECT_TRUE(phrase.placeholder);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.caption(0), "VeZir");
    EXPECT_EQ(boxes.text(0), "cannot find transcription for word 'caf\xc3\xa9'");
    EXPECT_EQ(boxes.caption(1), "word is absent");
    EXPECT_EQ(boxes.text(1), "hello caf\xc3\xa9 zig");
}

// The engine transcribes its list for every utterance: a word is looked up
// once, whatever its case, and gives the same units ever after; a missing
// word is looked up (and reported) every time.
TEST_F(PhraseTranscription, RemembersWordsItFoundButNotMissingOnes) {
    platform::ScriptedMessageBoxes boxes;
    PhraseTranscriber t = transcriber();
    const auto first = t.transcribe("Hello, World!", false);
    for (const char* text : {"hello world", "HELLO WORLD", "Hello, World!"}) {
        auto again = t.transcribe(text, false);
        EXPECT_EQ(again.units, first.units) << text;
        EXPECT_EQ(again.text, text);
    }
    EXPECT_EQ(t.transcribe("world hello", false).units, (std::vector<uint16_t>{45, 21, 30, 18, 25, 12, 30, 34}));
    EXPECT_EQ(boxes.count(), 0u);
    for (int round = 1; round <= 2; ++round) {
        EXPECT_TRUE(t.transcribe("hello zig", false).placeholder);
        EXPECT_EQ(boxes.count(), 2u * round);
    }
}

TEST_F(PhraseTranscription, RankedModeFallsBackToLetterToSoundSilently) {
    platform::ScriptedMessageBoxes boxes;
    // "gag" is in neither list: the converter makes G AE G of it.
    auto phrase = transcriber().transcribe("tea gag", true);
    std::string error;
    auto units = UnitInventory::load(binDir() / "units.txt", &error);
    ASSERT_TRUE(units) << error;
    std::vector<PhoneId> gag;
    for (const char* phone : {"G", "AE", "G"}) gag.push_back(*units->phoneByName(phone));
    const auto gagUnits = units->unitsOfWord(gag);
    ASSERT_TRUE(gagUnits);
    std::vector<uint16_t> expected{40, 27};  // "tea" from the test dictionary
    expected.insert(expected.end(), gagUnits->begin(), gagUnits->end());
    EXPECT_EQ(phrase.units, expected);
    EXPECT_EQ(phrase.text, "tea gag");
    EXPECT_FALSE(phrase.placeholder);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(PhraseTranscription, RankedModeWithoutAnyPronunciationStaysQuiet) {
    platform::ScriptedMessageBoxes boxes;
    for (const char* text : {"tea @@@", "", "?!"}) {
        auto phrase = transcriber().transcribe(text, true);
        EXPECT_TRUE(phrase.placeholder) << text;
        EXPECT_EQ(phrase.units, (std::vector<uint16_t>{kPlaceholderUnit}));
        EXPECT_EQ(phrase.text, " ");
    }
    // Without a converter every missing word fails the same way.
    auto phrase = PhraseTranscriber(dictionary_.get(), nullptr).transcribe("tea gag", true);
    EXPECT_TRUE(phrase.placeholder);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(PhraseTranscription, AnEmptyPhraseIsAbsentInTheDefaultMode) {
    platform::ScriptedMessageBoxes boxes;
    auto phrase = transcriber().transcribe("...", false);
    EXPECT_TRUE(phrase.placeholder);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.caption(0), "word is absent");
    EXPECT_EQ(boxes.text(0), "...");
}

}  // namespace
}  // namespace lexaro::test
