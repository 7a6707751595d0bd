// The Recognizer facade: length checks and their status texts, no frames,
// no phrases, acceptance and reporting, the second model set, the ranked
// mode and placeholder phrases. The "words" are sweeps (rising, falling,
// wobbling) with tiny models trained on them (sweep_models.h), so no speech
// tools are needed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/decoder/recognizer.h"
#include "engine/frontend/fullmfcc.h"
#include "engine/models/model_set.h"
#include "tests/recognition/model_builders.h"
#include "tests/recognition/sweep_models.h"
#include "tests/recognition/test_signals.h"
#include "tests/recognition/tiny_word_models.h"

namespace lexaro::engine {
namespace {

// Thin forwarders to the shared sweep builders. The length test pads `word` itself with
// test::withSilence to hit exact sample counts; `utterance` is the ready-made recording the other
// tests pass straight in.
std::vector<int16_t> word(const std::string& name, int samples, double amplitude, double shift) {
    return test::sweepWord(name, samples, amplitude, shift);
}

std::vector<int16_t> utterance(const std::string& name, int samples, double amplitude, double shift) {
    return test::sweepUtterance(name, samples, amplitude, shift);
}

// gtest builds a new fixture for each test, so `transcribed_` and `rankedFlags_` start empty every
// time. The trained models are static and built once per suite, because training them is costly.
class RecognizerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // release() hands ownership to raw static pointers so the models outlive each single test.
        // `vocabulary_` points into `*sweeps_`, so it is valid only while `sweeps_` is.
        sweeps_ = test::trainSweepModels().release();
        vocabulary_ = &sweeps_->vocabulary;
        first_ = test::loadDescription(sweeps_->first).release();
        // Two model sets built from the same training: `first_` from `sweeps_->first` and
        // `second_` from `sweeps_->swapped`. The alternative-mode test depends on the swapped set
        // ranking a rising sweep as "fall".
        second_ = test::loadDescription(sweeps_->swapped).release();
    }
    // Deletes the three owned objects. `vocabulary_` is a member of `*sweeps_`, so it is not
    // deleted on its own.
    static void TearDownTestSuite() {
        delete first_;
        delete second_;
        delete sweeps_;
    }

    // The transcription callback logs each text and its ranked flag, then delegates to the
    // vocabulary. The tests count these calls and check the mode. It captures `this`, so a
    // recognizer must not outlive its fixture.
    Recognizer makeRecognizer() {
        return Recognizer(*first_, *second_, [this](std::string_view text, bool ranked) {
            transcribed_.emplace_back(text);
            rankedFlags_.push_back(ranked);
            return vocabulary_->transcribe(text, ranked);
        });
    }

    // Entries are {table index, text, phrase id}. The phrase id is the value a Recognizer reports
    // on acceptance.
    std::vector<RecognitionPhrase> list_ = {{0, "rise", 1000}, {1, "fall", 1001}, {2, "wobble", 1002}};
    std::vector<std::string> transcribed_;
    std::vector<bool> rankedFlags_;

    static test::SweepModels* sweeps_;
    static test::TinyWordModels* vocabulary_;
    static ModelSet* first_;
    static ModelSet* second_;
};

test::SweepModels* RecognizerTest::sweeps_ = nullptr;
test::TinyWordModels* RecognizerTest::vocabulary_ = nullptr;
ModelSet* RecognizerTest::first_ = nullptr;
ModelSet* RecognizerTest::second_ = nullptr;

using Kind = RecognitionOutcome::Kind;

// Each sweep, recognised against all three phrases, must come out best, be accepted and report its
// own id and text.
TEST_F(RecognizerTest, RecognisesAndReportsTheBestPhrase) {
    Recognizer r = makeRecognizer();
    for (const auto& phrase : list_) {
        RecognitionOutcome o = r.recognise(utterance(phrase.oemText, 11000, 7000, 1.0), true, list_,
                                           RecognitionMode::Default);
        ASSERT_EQ(o.kind, Kind::Accepted) << phrase.oemText;
        EXPECT_EQ(o.bestTableIndex(), phrase.tableIndex);
        EXPECT_EQ(o.report, phrase.phraseId);
        EXPECT_TRUE(o.showsResult);
        EXPECT_EQ(o.resultLine, phrase.oemText);
        EXPECT_EQ(o.statusTexts, (std::vector<std::string>{"RiRuz: Recognizing...", "RiRuz: " + phrase.oemText}));
        // Every ranked phrase, best first, with its place as its rank.
        ASSERT_EQ(o.ranking.size(), 3u);
        ASSERT_EQ(o.details.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(o.ranking[i].rank, i);
            EXPECT_EQ(o.details[i], list_[o.ranking[i].tableIndex].oemText);
            EXPECT_EQ(o.ranking[i].phraseId, list_[o.ranking[i].tableIndex].phraseId);
            if (i > 0) {
                EXPECT_LE(o.ranking[i - 1].cost, o.ranking[i].cost);
            }
        }
        // An 11000-sample utterance must give the decoder more than 20 feature frames.
        EXPECT_GT(o.frames, 20);
    }
    // 9 = three phrases transcribed per call × three calls. In Default mode every transcription is
    // requested unranked.
    EXPECT_EQ(transcribed_.size(), 9u);
    for (bool ranked : rankedFlags_) EXPECT_FALSE(ranked);
}

TEST_F(RecognizerTest, TheAlternativeModeUsesTheSecondModelSet) {
    Recognizer r = makeRecognizer();
    RecognitionOutcome o = r.recognise(utterance("rise", 11000, 7000, 1.0), true, list_,
                                       RecognitionMode::AlternativeModels);
    EXPECT_EQ(o.bestTableIndex(), 1);  // the second set calls it a fall
    // recognitionModeOf maps report codes to modes. Only 0xF0000004 and 0xF0000005 pick a special
    // mode; the other values checked, 0xF0000006 and 0, fall back to Default.
    EXPECT_EQ(recognitionModeOf(0xF0000004), RecognitionMode::AlternativeModels);
    EXPECT_EQ(recognitionModeOf(0xF0000005), RecognitionMode::Ranked);
    EXPECT_EQ(recognitionModeOf(0xF0000006), RecognitionMode::Default);
    EXPECT_EQ(recognitionModeOf(0), RecognitionMode::Default);
}

TEST_F(RecognizerTest, EqualCostsAreRejectedExceptInTheRankedMode) {
    // The same text twice: both phrases cost exactly the same.
    std::vector<RecognitionPhrase> twins = {{4, "fall", 7}, {5, "rise", 8}, {6, "rise", 9}};
    Recognizer r = makeRecognizer();
    RecognitionOutcome o = r.recognise(utterance("rise", 11000, 7000, 1.0), true, twins, RecognitionMode::Default);
    ASSERT_GE(o.ranking.size(), 2u);
    EXPECT_EQ(o.ranking[0].cost, o.ranking[1].cost);
    // In Default mode a tie at the top is rejected. The ranking and details are still filled in.
    EXPECT_EQ(o.kind, Kind::Rejected);
    EXPECT_FALSE(o.report);
    // Rejection, too-long and no-frames results each use a run of dashes of a different length, so
    // the result line alone tells them apart.
    EXPECT_EQ(o.resultLine, "-----------");
    EXPECT_EQ(o.statusTexts.back(), "RiRuz: -----------");
    EXPECT_EQ(o.details.front(), "rise");  // the ranking is still given

    o = r.recognise(utterance("rise", 11000, 7000, 1.0), true, twins, RecognitionMode::Ranked);
    EXPECT_EQ(o.kind, Kind::Accepted);
    EXPECT_EQ(o.report, 8u);  // on equal cost the earlier entry
    EXPECT_EQ(o.resultLine, "rise");
    // Ranked mode is also passed through to transcription as ranked=true.
    EXPECT_TRUE(rankedFlags_.back());
}

TEST_F(RecognizerTest, PlaceholderPhrasesAreNeverRanked) {
    // The "unknown words" entry at index 1 is left out of the ranking, so only two entries remain.
    std::vector<RecognitionPhrase> list = {{0, "rise", 1}, {1, "unknown words", 2}, {2, "fall", 3}};
    Recognizer r = makeRecognizer();
    RecognitionOutcome o = r.recognise(utterance("fall", 11000, 7000, 1.0), true, list, RecognitionMode::Default);
    EXPECT_EQ(o.bestTableIndex(), 2);
    ASSERT_EQ(o.ranking.size(), 2u);
    for (const auto& ranked : o.ranking) EXPECT_NE(ranked.tableIndex, 1);
}

TEST_F(RecognizerTest, LengthChecksComeFirst) {
    Recognizer r = makeRecognizer();
    // Hold mode: under one second is a short hold, reported as HYPO_NONE.
    RecognitionOutcome o = r.recognise(utterance("rise", 3000, 7000, 1.0), true, list_, RecognitionMode::Default);
    // 16000 samples is one second at 16 kHz. This guards that the short utterance really is under
    // the hold threshold.
    ASSERT_LT(utterance("rise", 3000, 7000, 1.0).size(), 16000u);
    EXPECT_EQ(o.kind, Kind::ShortHold);
    EXPECT_EQ(o.report, 0xF0000002u);
    EXPECT_EQ(o.statusTexts, (std::vector<std::string>{"RiRuz: <Short Hold>"}));
    EXPECT_FALSE(o.showsResult);
    // A short hold returns before any phrase is transcribed. It also skips the "Recognizing..."
    // status that the other outcomes show first.
    EXPECT_TRUE(transcribed_.empty());
    // Without hold mode the same sound is recognised.
    o = r.recognise(utterance("rise", 3000, 7000, 1.0), false, list_, RecognitionMode::Default);
    EXPECT_NE(o.kind, Kind::ShortHold);
    // One second exactly is enough.
    o = r.recognise(test::withSilence(word("rise", 4000, 7000, 1.0), 6000, 6000, 20), true, list_,
                    RecognitionMode::Default);
    EXPECT_NE(o.kind, Kind::ShortHold);

    // More than 160000 samples: too long.
    std::vector<int16_t> tooLong = test::withSilence(word("fall", 10000, 7000, 1.0), 75001, 75000, 20);
    // 10000 + 75001 + 75000 = 160001, one over the limit. After pop_back, 160000 samples is
    // accepted and recognised as "fall" (index 1).
    ASSERT_EQ(tooLong.size(), 160001u);
    o = r.recognise(tooLong, true, list_, RecognitionMode::Default);
    EXPECT_EQ(o.kind, Kind::TooLong);
    EXPECT_EQ(o.statusTexts, (std::vector<std::string>{"RiRuz: Recognizing...", "RiRuz: --------"}));
    EXPECT_FALSE(o.report);
    tooLong.pop_back();
    o = r.recognise(tooLong, true, list_, RecognitionMode::Default);
    EXPECT_EQ(o.bestTableIndex(), 1);
}

TEST_F(RecognizerTest, NoFramesAndNoPhrases) {
    Recognizer r = makeRecognizer();
    // 20000 silent samples pass the hold check (over 16000) but yield no frames, so nothing is
    // transcribed.
    RecognitionOutcome o = r.recognise(test::silence(20000), true, list_, RecognitionMode::Default);
    EXPECT_EQ(o.kind, Kind::NoFrames);
    EXPECT_EQ(o.resultLine, "----------");
    EXPECT_EQ(o.statusTexts, (std::vector<std::string>{"RiRuz: Recognizing...", "RiRuz: ----------"}));
    EXPECT_FALSE(o.report);
    EXPECT_TRUE(transcribed_.empty());

    // An empty phrase list gives NoPhrases with an empty result line, even in Ranked mode.
    o = r.recognise(utterance("rise", 11000, 7000, 1.0), true, {}, RecognitionMode::Ranked);
    EXPECT_EQ(o.kind, Kind::NoPhrases);
    EXPECT_EQ(o.resultLine, "");
    EXPECT_EQ(o.statusTexts.back(), "RiRuz: ");
    EXPECT_FALSE(o.report);
}

}  // namespace
}  // namespace lexaro::engine
