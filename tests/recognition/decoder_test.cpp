// The decoder on constructed features with hand-made models, where every
// cost can be added up by hand: the right phrase wins and by how much,
// ranking and the 85 % rule, pruning, acceptance, and units without models.
#include <gtest/gtest.h>

#include <vector>

#include "engine/decoder/acceptance.h"
#include "engine/decoder/decoder.h"
#include "engine/decoder/hypothesis_list.h"
#include "engine/decoder/phrase_net.h"
#include "engine/frontend/fatal_report.h"
#include "engine/models/model_set.h"
#include "platform/message_box.h"
#include "tests/recognition/model_builders.h"

namespace lexaro::engine {
namespace {

constexpr uint16_t kPause = 79, kA = 10, kB = 11, kC = 12;
constexpr uint32_t kStep = 709;  // stay and leave cost of every state here

// Units: A at +1000, B at -1000, C at +3000, the pause far away at +6000;
// deviation 500 (scale factor 262). Frame costs on these means:
//   on the mean: 0;
//   A for a B frame (mean - x = +2000): ((262 * 2000) >> 12)^2 >> 1 = 127^2 >> 1 = 8064;
//   B for an A frame (mean - x = -2000): the arithmetic shift rounds down,
//     (-524000 >> 12)^2 >> 1 = (-128)^2 >> 1 = 8192;
//   C for a B frame (+4000): 255^2 >> 1 = 32512;
//   the pause for any A or B frame: 50880 or more.
constexpr uint32_t kMiss = 8064, kMissBelow = 8192, kFarMiss = 32512;
std::unique_ptr<ModelSet> abcModels() {
    return test::loadDescription(test::singleStateUnits({kPause, kA, kB, kC}, {6000, 1000, -1000, 3000}, 500));
}

// Tied Gaussians at 0, 1000 and -1000; each state strongly prefers its own.
std::unique_ptr<ModelSet> tiedModels() {
    ModelDescription d;
    d.kind = ModelKind::TiedGaussians;
    d.dimension = 1;
    d.gaussians = {test::featureGaussian(0, {0}, 300), test::featureGaussian(0, {1000}, 300),
                   test::featureGaussian(0, {-1000}, 300)};
    d.states = {{{}, {0.98f, 0.01f, 0.01f}}, {{}, {0.01f, 0.98f, 0.01f}}, {{}, {0.01f, 0.01f, 0.98f}}};
    d.units = {{kPause, {0}, {transitionValue(0.5)}}, {kA, {1}, {transitionValue(0.5)}},
               {kB, {2}, {transitionValue(0.5)}}};
    return test::loadDescription(d);
}

// Frames of 39 values whose first value follows `levels`, each repeated.
std::vector<int16_t> frames(std::initializer_list<std::pair<int16_t, int>> runs) {
    std::vector<int16_t> f;
    for (auto [level, count] : runs)
        for (int i = 0; i < count; ++i) {
            f.push_back(level);
            f.insert(f.end(), 38, 0);
        }
    return f;
}

struct Search {
    std::unique_ptr<PhraseNet> net = NetCreate(32);
    Decoder decoder;

    void add(int index, std::vector<uint16_t> units) {
        ASSERT_TRUE(NetAddPhrase(*net, index, units.data(), static_cast<int>(units.size()), "phrase " + std::to_string(index)));
    }
    void run(const ModelSet& models, const std::vector<int16_t>& features) {
        DecoderSetModels(decoder, *net, models);
        DecoderReset(decoder);
        DecoderRun(decoder, features.data(), static_cast<int>(features.size()));
    }
    std::vector<std::pair<int, uint32_t>> ranking() const {
        std::vector<std::pair<int, uint32_t>> r;
        for (int i = 0; i < decoder.resultCount(); ++i)
            r.push_back({net->phrase(decoder.results()[i].phrase).tableIndex, decoder.results()[i].cost});
        return r;
    }
};

TEST(DecoderSearch, TheMatchingPhraseWinsWithTheCostOfItsPath) {
    auto models = abcModels();
    Search s;
    s.add(0, {kA, kB});
    s.add(1, {kB, kA});
    s.add(2, {kA, kC});
    // Features: 5 frames on A's mean, then 5 on B's. Every path starts after
    // the leading pause (the second start), moves once and stays eight
    // times (9 x 709); phrases differ in what their frames cost.
    s.run(*models, frames({{1000, 5}, {-1000, 5}}));
    auto r = s.ranking();
    ASSERT_EQ(r.size(), 3u);
    // "A B" matches every frame.
    EXPECT_EQ(r[0], (std::pair<int, uint32_t>{0, 9 * kStep}));
    // "B A" must give B at least one frame and A at least one: six frames
    // miss by 2000 at best, cheapest with B on the first A frame only and A
    // on the five B frames.
    EXPECT_EQ(r[1], (std::pair<int, uint32_t>{1, 9 * kStep + kMissBelow + 5 * kMiss}));
    // "A C": C must take at least the last B frame (4000 away), A the other
    // four B frames.
    EXPECT_EQ(r[2], (std::pair<int, uint32_t>{2, 9 * kStep + 4 * kMiss + kFarMiss}));
    EXPECT_EQ(s.decoder.statistics().frames, 10);
}

TEST(DecoderSearch, LeadingAndTrailingQuietIsTakenByThePause) {
    auto models = abcModels();
    Search s;
    s.add(4, {kA, kB});
    // Two pause frames, then A, B, then two pause frames: the path runs
    // through all four states: 3 moves, 8 stays.
    s.run(*models, frames({{6000, 2}, {1000, 4}, {-1000, 4}, {6000, 2}}));
    auto r = s.ranking();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (std::pair<int, uint32_t>{4, 11 * kStep}));
}

TEST(DecoderSearch, APhraseThatCannotReach85PercentIsNotRanked) {
    auto models = abcModels();
    Search s;
    s.add(0, {kA});
    s.add(1, {kA, kB, kA, kB, kA, kB, kA, kB});  // 10 states, threshold 8 - 1 = 7
    // Six frames: the long phrase can reach at most position 6 after its
    // start at 1: never its end threshold, so it is absent (and its
    // hypotheses were dropped as too far behind on the way).
    s.run(*models, frames({{1000, 6}}));
    auto r = s.ranking();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].first, 0);
    EXPECT_EQ(s.net->phrase(1).endThreshold, 7);
    EXPECT_EQ(s.net->phrase(0).endThreshold, 1);  // 3 * 85 / 100 = 2, minus the pause

    // With enough frames it does appear.
    s.run(*models, frames({{1000, 4}, {-1000, 4}, {1000, 4}, {-1000, 4}, {1000, 4}, {-1000, 4}}));
    r = s.ranking();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].first, 1);
}

TEST(DecoderSearch, TiedGaussiansDecideTheSameWay) {
    auto models = tiedModels();
    Search s;
    s.add(0, {kB, kA});
    s.add(1, {kA, kB});
    s.run(*models, frames({{1000, 5}, {-1000, 5}}));
    auto r = s.ranking();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].first, 1);
    EXPECT_EQ(r[0].second, 9 * kStep + 10 * static_cast<uint32_t>(tiedStateCost(0.98)));
}

// One decoder serves both model sets in turn (the engine switches with the
// mode): whatever ran before, a run gives what a fresh decoder gives.
TEST(DecoderSearch, SwitchingModelSetsLeavesNoTrace) {
    auto second = tiedModels();
    auto first = abcModels();
    const auto features = frames({{1000, 5}, {-1000, 5}});
    auto fresh = [&](const ModelSet& models) {
        Search s;
        s.add(0, {kB, kA});
        s.add(1, {kA, kB});
        s.run(models, features);
        return s.ranking();
    };
    Search shared;
    shared.add(0, {kB, kA});
    shared.add(1, {kA, kB});
    for (const ModelSet* models : {first.get(), second.get(), first.get(), second.get()}) {
        shared.run(*models, features);
        EXPECT_EQ(shared.ranking(), fresh(*models));
    }
}

TEST(DecoderSearch, PlaceholderPhrasesKeepTheirPlaceButAreNotSearched) {
    auto models = abcModels();
    Search s;
    const uint16_t placeholder = 1;  // has no model: must not be looked up
    ASSERT_TRUE(s.net->add(0, &placeholder, 1, " ", false));
    s.add(1, {kA});
    s.run(*models, frames({{1000, 5}}));
    auto r = s.ranking();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].first, 1);
    EXPECT_EQ(s.net->size(), 2);
}

TEST(DecoderSearch, ANetHoldsNoMoreThanItsCapacity) {
    auto net = NetCreate(2);
    const uint16_t u = kA;
    EXPECT_TRUE(NetAddPhrase(*net, 0, &u, 1, "a"));
    EXPECT_TRUE(NetAddPhrase(*net, 1, &u, 1, "b"));
    EXPECT_FALSE(NetAddPhrase(*net, 2, &u, 1, "c"));
    EXPECT_FALSE(NetAddPhrase(*net, 2, &u, -1, "d"));
    EXPECT_EQ(net->size(), 2);
    EXPECT_EQ(net->phrase(1).units, (std::vector<uint16_t>{kPause, kA, kPause}));
}

TEST(DecoderSearch, FramesBeyondTheBufferAreNotSearched) {
    auto models = abcModels();
    Search s;
    s.add(0, {kA});
    std::vector<int16_t> f = frames({{1000, Decoder::kFeatureFrames + 50}});
    s.run(*models, f);
    EXPECT_EQ(s.decoder.statistics().frames, Decoder::kFeatureFrames);
    ASSERT_EQ(s.ranking().size(), 1u);
    s.run(*models, frames({{1000, 1}}));  // fewer values than a frame: nothing
    std::vector<int16_t> partial(38, 0);
    s.run(*models, partial);
    EXPECT_EQ(s.decoder.resultCount(), 0);
    EXPECT_EQ(s.decoder.results()[0].phrase, -1);
    EXPECT_EQ(s.decoder.results()[0].cost, 0u);
}

TEST(DecoderPruning, LongListsArePrunedAndTheRightPhraseStillWins) {
    // 128 phrases of 100 units each: after some 80 frames the list passes
    // 10000 hypotheses and both pruning stages run.
    auto models = abcModels();
    Search s;
    s.net = NetCreate(129);
    std::vector<uint16_t> target;
    for (int i = 0; i < 50; ++i) {
        target.push_back(kA);
        target.push_back(kB);
    }
    for (int p = 0; p < 128; ++p) {
        std::vector<uint16_t> units = target;
        if (p != 77) units[(p * 7) % 100] = kC;  // every other phrase differs in one unit
        s.add(p, units);
    }
    std::vector<int16_t> f;
    for (int i = 0; i < 50; ++i) {
        auto a = frames({{1000, 3}, {-1000, 3}});
        f.insert(f.end(), a.begin(), a.end());
    }
    s.run(*models, f);
    const auto& stats = s.decoder.statistics();
    EXPECT_GT(stats.largestList, Decoder::kPruneAbove);
    EXPECT_GT(stats.prunedFrames, 0u);
    EXPECT_LE(stats.largestList, 2 * (Decoder::kListKeepHigh + 1));
    auto r = s.ranking();
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0].first, 77);
}

TEST(DecoderPruning, BisectionKeepsAWindowOfCosts) {
    std::vector<uint32_t> costs(200);
    for (uint32_t i = 0; i < 200; ++i) costs[i] = 1000 + 7 * i;
    auto kept = [&](uint32_t t) { return std::count_if(costs.begin(), costs.end(), [&](uint32_t c) { return c <= t; }); };
    uint32_t t = bisectThreshold(costs.data(), 200, 45, 50);
    EXPECT_GE(kept(t), 45);
    EXPECT_LE(kept(t), 50);
    t = bisectThreshold(costs.data(), 200, 90, 100);
    EXPECT_GE(kept(t), 90);
    EXPECT_LE(kept(t), 100);
    // Ties that jump over the window: at most the upper bound.
    std::vector<uint32_t> ties(120, 5000);
    for (int i = 0; i < 30; ++i) ties[i] = 100 + i;
    t = bisectThreshold(ties.data(), 120, 45, 50);
    EXPECT_EQ(std::count_if(ties.begin(), ties.end(), [&](uint32_t c) { return c <= t; }), 30);
    // All equal: keep them all rather than none.
    std::vector<uint32_t> same(80, 42);
    EXPECT_EQ(bisectThreshold(same.data(), 80, 45, 50), 42u);
    // Few enough already: the highest cost.
    EXPECT_EQ(bisectThreshold(costs.data(), 40, 45, 50), 1000u + 7 * 39);
}

TEST(DecoderLists, SentinelAndAlignment) {
    HypothesisList list;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(list.entries()) % 64, 0u);
    EXPECT_EQ(list[0].cost, 0xFFFFFFFFu);
    EXPECT_EQ(list[0].state, 0xFFFF);
    EXPECT_EQ(list[0].phrase, 0xFFFF);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.threshold(), 0xFFFFFFFFu);
    EXPECT_EQ(addCost(0xFFFFFFF0u, 100), 0xFFFFFFFEu);  // never the removed mark
}

TEST(DecoderWorkspace, HasTheEngineSize) {
    Decoder decoder;
    EXPECT_EQ(Decoder::kWorkspaceBytes, 1248040u);
    EXPECT_EQ(Decoder::featureCapacityValues(), 2100 * 39);
    EXPECT_EQ(decoder.results().size(), 3000u);
}

// --- Acceptance ----------------------------------------------------------

std::vector<DecoderResult> ranked(std::initializer_list<uint32_t> costs) {
    std::vector<DecoderResult> r(Decoder::kResultCapacity, DecoderResult{-1, 0});
    int i = 0;
    for (uint32_t c : costs) {
        r[i] = {i, c};
        ++i;
    }
    return r;
}

struct AcceptanceCase {
    const char* name;
    std::vector<DecoderResult> results;
    int phrases;
    bool defaultMode;
    bool rankedMode;
};

void PrintTo(const AcceptanceCase& c, std::ostream* os) { *os << c.name; }

class Acceptance : public ::testing::TestWithParam<AcceptanceCase> {};

TEST_P(Acceptance, FollowsTheMargins) {
    const AcceptanceCase& c = GetParam();
    EXPECT_EQ(acceptBest(c.results, c.phrases, false), c.defaultMode);
    EXPECT_EQ(acceptBest(c.results, c.phrases, true), c.rankedMode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Acceptance,
    ::testing::Values(
        // The best two 200 apart: too close, except in the ranked mode.
        AcceptanceCase{"CloseSecond", ranked({1000, 1200, 5000}), 3, false, true},
        AcceptanceCase{"SecondJustFarEnough", ranked({1000, 1201, 5000}), 3, true, true},
        AcceptanceCase{"CloseToTheLast", ranked({1000, 1300, 1500}), 3, false, true},
        AcceptanceCase{"FarFromTheLast", ranked({1000, 1300, 1700}), 3, true, true},
        // With two phrases the test against the last one is skipped.
        AcceptanceCase{"TwoPhrases", ranked({1000, 1300}), 2, true, true},
        AcceptanceCase{"TwoPhrasesClose", ranked({1000, 1150}), 2, false, true},
        // The last position counts as 0 when not filled.
        AcceptanceCase{"LastNotRanked", ranked({1000, 1300}), 5, true, true},
        AcceptanceCase{"OnlyOneRanked", ranked({1000}), 4, true, true},
        AcceptanceCase{"NothingRanked", ranked({}), 4, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Units without models --------------------------------------------------

struct MissingUnit {
    const char* name;
    std::vector<uint16_t> codes;
    std::vector<uint16_t> phrase;
    const char* message;
};

void PrintTo(const MissingUnit& c, std::ostream* os) { *os << c.name; }

class MissingModels : public ::testing::TestWithParam<MissingUnit> {};

TEST_P(MissingModels, AreFatal) {
    const MissingUnit& c = GetParam();
    std::vector<double> means(c.codes.size(), 0);
    auto models = test::loadDescription(test::singleStateUnits(c.codes, means, 500));
    auto net = NetCreate(8);
    const uint16_t ok = kA;
    NetAddPhrase(*net, 0, &ok, 1, "fine");
    NetAddPhrase(*net, 6, c.phrase.data(), static_cast<int>(c.phrase.size()), "broken");
    Decoder decoder;
    platform::ScriptedMessageBoxes boxes;
    ScopedFatalErrorsThrow throws;
    try {
        DecoderSetModels(decoder, *net, *models);
        FAIL() << "expanded";
    } catch (const FatalErrorThrown& e) {
        EXPECT_EQ(e.exitCode(), 1);
        EXPECT_STREQ(e.what(), c.message);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.text(0), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingModels,
    ::testing::Values(MissingUnit{"WordUnit", {kPause, kA}, {kA, 500}, "Allophone 500 in words 6 was not found"},
                      MissingUnit{"Pause", {kA}, {kA}, "Allophone 79 in pause was not found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MissingModelsDeath, EndTheEngineWithExitCodeOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto models = test::loadDescription(test::singleStateUnits({kPause, kA}, {0, 0}, 500));
    EXPECT_EXIT(
        {
            auto net = NetCreate(2);
            const uint16_t unit = 321;
            NetAddPhrase(*net, 1, &unit, 1, "x");
            Decoder decoder;
            DecoderSetModels(decoder, *net, *models);
        },
        ::testing::ExitedWithCode(1), "Allophone 321 in words 1 was not found");
}

}  // namespace
}  // namespace lexaro::engine
