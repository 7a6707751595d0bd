// Model files: the writer and the reader agree, the load-time conversions,
// both scoring rules, and every kind of damaged file ends with the fatal
// "Input models file  was not found or damage." without reading out of
// bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "engine/frontend/fatal_report.h"
#include "engine/models/gaussian_distance.h"
#include "engine/models/model_conversions.h"
#include "engine/models/model_set.h"
#include "engine/models/model_writer.h"
#include "platform/message_box.h"
#include "tests/recognition/model_builders.h"
#include "tests/support/device_fixture.h"

namespace lexaro::engine {
namespace {

namespace fs = std::filesystem;

// Two-dimensional mixtures: unit 5 has states 0, 1; unit 7 has state 2;
// unit 3 has no model; Gaussian 30 is never used.
ModelDescription smallMixtures() {
    ModelDescription d;
    d.dimension = 2;
    // The first value in each entry is the id. The Gaussian with id 20 has means of ±300, which is
    // beyond the 16-bit range once converted, and inverse variances above the cap of 10.
    d.gaussians = {
        {10, 0, {1.5f, -2.0f}, {1.0f, 0.25f}},
        {20, 0, {300.0f, -300.0f}, {12.0f, 10.0f}},
        {30, 0, {0.0f, 0.0f}, {1.0f, 1.0f}},
    };
    d.states.resize(3);
    // A weight of 0.5 becomes a component constant of -1024 ln 0.5 ≈ 709 once loaded.
    d.states[0].components = {{0.5f, 20}, {0.5f, 10}};
    d.states[1].components = {{1.0f, 10}};
    // State 2 has no components, so any frame scored against it costs the cap.
    d.states[2].components = {};
    // Each unit gives its code, its state indices and one transition value per state. A transition
    // of 1.0 becomes a stay cost of 1024.
    d.units = {{5, {0, 1}, {transitionValue(0.5), 1.0f}}, {7, {2}, {0.1f}}};
    return d;
}

// Two states share the same two Gaussians and differ only in their weights over them. Both
// Gaussians carry id 0.
ModelDescription smallTied() {
    ModelDescription d;
    d.kind = ModelKind::TiedGaussians;
    d.dimension = 1;
    d.gaussians = {test::featureGaussian(0, {1000}, 300), test::featureGaussian(0, {-1000}, 300)};
    d.states.resize(2);
    d.states[0].gaussianWeights = {0.9f, 0.1f};
    d.states[1].gaussianWeights = {0.2f, 0.8f};
    d.units = {{79, {0, 1}, {1.0f, 1.0f}}};
    return d;
}

// The expected values fit these formulas. The scale is 1024√v, capped at v = 10, which gives 3238.
// The mean is 128 m truncated and clamped to 16 bits, so -1.9999 becomes -255. A constant is -1024
// ln w, and a weight of 0 gives the cap. The stay cost is 1024 v, and the leave cost is -1024 ln(1
// - e^-v). The tied weight is -2048 times its log value, so -1.5 becomes 3072.
TEST(ModelConversions, FollowTheirFormulas) {
    EXPECT_EQ(scaleFactor(10.0), 3238);
    EXPECT_EQ(scaleFactor(12.0), 3238);  // capped at 10
    EXPECT_EQ(scaleFactor(1.0), 1024);
    EXPECT_EQ(scaleFactor(0.25), 512);
    EXPECT_EQ(scaleFactor(-1.0), 0);
    EXPECT_EQ(fixedMean(300.0), 32767);
    EXPECT_EQ(fixedMean(-300.0), -32768);
    EXPECT_EQ(fixedMean(1.5), 192);
    EXPECT_EQ(fixedMean(-1.9999), -255);  // truncation towards zero
    EXPECT_EQ(componentConstant(0.5), 709);
    EXPECT_EQ(componentConstant(1.0), 0);
    EXPECT_EQ(componentConstant(0.0), kStateCostCap);
    EXPECT_EQ(stayCost(std::log(2.0)), 709);
    EXPECT_EQ(leaveCost(std::log(2.0)), 709);
    EXPECT_EQ(stayCost(0.1), 102);
    EXPECT_EQ(leaveCost(0.1), static_cast<int32_t>(-1024 * std::log(1 - std::exp(-0.1))));
    EXPECT_EQ(leaveCost(0.0), kStateCostCap);
    EXPECT_EQ(leaveCost(100.0), 0);
    EXPECT_EQ(tiedGaussianWeight(-1.5), 3072);
    EXPECT_EQ(tiedStateCost(0.25), 1419);
}

TEST(ModelFiles, MixturesRoundTripWithTheirConversions) {
    auto set = test::loadDescription(smallMixtures());
    // The format byte is 1 for mixtures and 101 for tied Gaussians.
    EXPECT_EQ(set->formatByte(), 1);
    EXPECT_FALSE(set->tiedGaussians());
    EXPECT_FALSE(set->hasTree());
    EXPECT_EQ(set->dimension(), 2);
    EXPECT_EQ(set->dimensionRoundedTo4(), 0);
    EXPECT_EQ(set->stateCount(), 3);
    // Gaussian 30 is skipped; the others are numbered in order of first use.
    ASSERT_EQ(set->gaussianCount(), 2);
    EXPECT_EQ(set->mean(0)[0], 32767);  // id 20: 300.0
    EXPECT_EQ(set->mean(0)[1], -32768);
    EXPECT_EQ(set->scale(0)[0], 3238);  // 12.0 capped at 10.0
    EXPECT_EQ(set->scale(0)[1], 3238);
    EXPECT_EQ(set->mean(1)[0], 192);  // id 10: 1.5
    EXPECT_EQ(set->scale(1)[1], 512);
    ASSERT_EQ(set->components(0).size(), 2u);
    EXPECT_EQ(set->components(0)[0].constant, 709);
    EXPECT_EQ(set->components(0)[0].gaussian, 0);
    EXPECT_EQ(set->components(0)[1].gaussian, 1);
    EXPECT_EQ(set->stayCost(0), 709);
    EXPECT_EQ(set->leaveCost(0), 709);
    // State 1 belongs to unit 5 and has transition 1.0, which becomes a stay cost of 1024.
    EXPECT_EQ(set->stayCost(1), 1024);

    std::vector<uint16_t> states;
    EXPECT_TRUE(set->expandUnit(5, states));
    EXPECT_TRUE(set->expandUnit(7, states));
    EXPECT_EQ(states, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(set->unit(3), nullptr);     // table entry 0xFFFF
    EXPECT_EQ(set->unit(8), nullptr);     // beyond the table
    EXPECT_FALSE(set->expandUnit(3, states));
}

// A mixture state's cost as written out: the cheapest component's constant
// plus its halved squared terms (none here reaches the term limit).
int32_t formulaCost(const ModelSet& set, int state, const int16_t* x) {
    // There is no limit on each term here, so this reference is only valid for inputs whose terms
    // stay under 2047.
    int64_t best = INT64_MAX;
    for (const auto& c : set.components(state)) {
        int64_t cost = c.constant;
        for (int k = 0; k < set.dimension(); ++k) {
            // Even in the widest case, 32767 × 65535 = 2147385345, the product still fits in
            // int32.
            int32_t t = (set.scale(c.gaussian)[k] * (set.mean(c.gaussian)[k] - x[k])) >> 12;
            cost += (int64_t{t} * t) >> 1;
        }
        best = std::min(best, cost);
    }
    return static_cast<int32_t>(std::min<int64_t>(best, kStateCostCap));
}

TEST(ModelScoring, MixtureCostIsTheCheapestComponent) {
    auto set = test::loadDescription(smallMixtures());
    auto expected = [&](int state, const int16_t* x) { return formulaCost(*set, state, x); };
    const int16_t atMean[2] = {192, -256};
    // {192, -256} are the converted means 1.5 and -2.0 of Gaussian 10, so every term is zero. With
    // weight 1 the constant is 0 as well.
    EXPECT_EQ(set->mixtureStateCost(1, atMean), 0);  // weight 1, frame on the mean
    const int16_t near[2] = {250, -100};
    EXPECT_EQ(set->mixtureStateCost(1, near), expected(1, near));
    EXPECT_GT(set->mixtureStateCost(1, near), 0);
    EXPECT_EQ(set->mixtureStateCost(0, near), expected(0, near));
    // In state 0 both components carry constant 709. The one over Gaussian 10 is the cheaper of
    // the two for this frame.
    EXPECT_EQ(set->mixtureStateCost(0, near), 709 + expected(1, near));  // component 10 wins, plus its weight
    // No components, and frames far beyond any mean, cost the cap.
    EXPECT_EQ(set->mixtureStateCost(2, near), kStateCostCap);
    const int16_t far[2] = {-32768, 32767};
    // A frame at the opposite corner of the 16-bit range from the means costs more than the cap,
    // so the result is clamped to it.
    EXPECT_EQ(set->mixtureStateCost(1, far), kStateCostCap);
    EXPECT_EQ(set->stateCost(1, near), set->mixtureStateCost(1, near));
}

TEST(ModelScoring, TiedGaussiansChooseOneGaussianPerFrame) {
    ModelDescription d = smallTied();
    auto set = test::loadDescription(d);
    EXPECT_EQ(set->formatByte(), 101);
    EXPECT_TRUE(set->tiedGaussians());
    // Only the first value is set; the remaining 38 are zero.
    const int16_t high[39] = {900};
    const int16_t low[39] = {-700};
    EXPECT_EQ(set->chooseGaussian(high), 0);
    EXPECT_EQ(set->chooseGaussian(low), 1);
    // The cost of a state for a chosen Gaussian is -1024 ln of that state's weight for it. For 0.9
    // that is about 107.
    EXPECT_EQ(set->tiedStateCost(0, 0), tiedStateCost(0.9));
    EXPECT_EQ(set->tiedStateCost(1, 0), tiedStateCost(0.2));
    // For this frame stateCost first picks Gaussian 1 and then returns state 1's cost for its
    // weight of 0.8.
    EXPECT_EQ(set->stateCost(1, low), tiedStateCost(0.8));

    // The per-Gaussian weight takes part in the choice: a log prior of -40
    // (a cost of 81920) makes the near Gaussian lose for a frame between them.
    d.gaussians[0].logWeight = -40;
    auto weighted = test::loadDescription(d);
    EXPECT_EQ(weighted->gaussianWeight(0), 81920);
    const int16_t between[39] = {200};
    // The unweighted set still picks Gaussian 0 for frame 200. The weighted one adds 40 × 2048 =
    // 81920 to Gaussian 0 and switches to Gaussian 1.
    EXPECT_EQ(set->chooseGaussian(between), 0);
    EXPECT_EQ(weighted->chooseGaussian(between), 1);
}

// Means over nearly the whole 16-bit range: frames on either side of what
// keeps every mean minus the frame within 16 bits score as the formula
// says, with enough components for the scoring to take them four at a time.
TEST(ModelScoring, WideMeansScoreExactlyForEveryFrame) {
    ModelDescription d;
    d.dimension = 3;
    // Means up to ±255 become about ±32640 once scaled by 128.
    const float spread[5][3] = {{250, -250, 0}, {-250, 250, 100}, {120, 0, -255}, {0, 60, 255}, {-30, -120, 5}};
    d.states.resize(1);
    for (uint32_t g = 0; g < 5; ++g) {
        // These inverse variances give scales of about 32, 45 and 30. The widest term is then (45
        // × 65535) >> 12 ≈ 720, well under the limit, so the reference formula is exact here.
        d.gaussians.push_back({g + 1, 0, {spread[g][0], spread[g][1], spread[g][2]}, {0.001f, 0.002f, 0.0009f}});
        d.states[0].components.push_back({0.2f, g + 1});
    }
    d.units = {{5, {0}, {transitionValue(0.5)}}};
    auto set = test::loadDescription(d);
    ASSERT_TRUE(set);
    std::mt19937 random(3);
    for (int round = 0; round < 2000; ++round) {
        // Odd rounds use the whole 16-bit range and even rounds stay within ±4000.
        const int reach = round % 2 ? 32768 : 4000;
        int16_t x[3];
        for (int16_t& value : x) value = static_cast<int16_t>(std::uniform_int_distribution<int>(-reach, reach - 1)(random));
        ASSERT_EQ(set->mixtureStateCost(0, x), formulaCost(*set, 0, x)) << round;
    }
}

// The processor's distance kernels give exactly the numbers of the plain
// loop, over the whole 16-bit range (where terms hit their limit) and over
// values like real features and models.
TEST(ModelScoring, DistanceKernelsAgreeWithThePlainSums) {
    // The processor kernels are compared with the plain loops value for value.
    const DistanceKernels& fast = distanceKernels();
    const DistanceKernels& plain = plainDistanceKernels();
    std::mt19937 random(77);
    auto draw = [&](int low, int high) { return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(random)); };
    for (int round = 0; round < 4000; ++round) {
        ScoringFrame mean, scale, frame;
        // Extreme values often leave m - x wider than 16 bits; wide ones never
        // do, but their products reach far past the limit.
        const bool extreme = round % 4 == 0, wide = round % 4 == 1;
        const int reach = extreme ? 32768 : wide ? 16384 : 4000;
        for (int k = 0; k < 39; ++k) {
            mean.values[k] = draw(-reach, reach - 1);
            // The narrow scale range of 30..3238 is the range that scaleFactor produces.
            scale.values[k] = extreme || wide ? draw(0, 32767) : draw(30, 3238);
            frame.values[k] = extreme || wide ? draw(-reach, reach - 1) : draw(-6000, 6000);
        }
        if (round % 7 == 0) frame.values[39] = draw(-32768, 32767);  // a padded slot adds nothing
        ASSERT_EQ(fast.halved(mean.values, scale.values, frame.values),
                  plain.halved(mean.values, scale.values, frame.values)) << round;
        ASSERT_EQ(fast.whole(mean.values, scale.values, frame.values),
                  plain.whole(mean.values, scale.values, frame.values)) << round;
    }
    // A state's best component: the smallest constant + halved sum, whatever
    // the order and number of its components. Narrow values (differences
    // within 16 bits, scales up to the narrow limit) take the kernel's fast
    // path right up to its edges; other values need its exact one.
    enum Values { kLikeFeatures, kNarrowEdges, kFarMeans, kFarFrame };
    constexpr int kGaussians = 8;
    std::vector<int16_t> means(kGaussians * kScoredDimension), scales(kGaussians * kScoredDimension);
    for (int round = 0; round < 800; ++round) {
        const Values values = static_cast<Values>(round % 4);
        const int frameReach = values == kFarFrame ? 32768 : values == kNarrowEdges ? 16384 : 6000;
        ScoringFrame frame;
        for (int k = 0; k < 39; ++k) frame.values[k] = draw(-frameReach, frameReach - 1);
        for (int g = 0; g < kGaussians; ++g) {
            const bool far = values == kFarMeans && g % 3 == 0;
            const int meanReach = far ? 32768 : values == kNarrowEdges ? 16384 : 4000;
            for (int k = 0; k < 39; ++k) {
                means[g * kScoredDimension + k] = draw(-meanReach, meanReach - 1);
                scales[g * kScoredDimension + k] = values == kLikeFeatures ? draw(30, 3238)
                                                   : values == kNarrowEdges ? draw(kNarrowScaleLimit - 40, kNarrowScaleLimit)
                                                                            : draw(0, 300);
            }
        }
        std::vector<MixtureComponent> components;
        int64_t expected = INT64_MAX;
        // The components are taken in descending order. The start is 7 or 6 and the stride is 1, 2
        // or 3, so the count and order vary. Round 8, for example, uses 7, 5, 3, 1.
        for (int g = kGaussians - 1 - round / 4 % 2; g >= 0; g -= 1 + round / 8 % 3) {
            // The constants may be negative, so the expected minimum can fall below zero.
            components.push_back({draw(-3000, 30000), g});
            expected = std::min(expected, int64_t{components.back().constant} +
                                              plain.halved(&means[g * kScoredDimension], &scales[g * kScoredDimension],
                                                           frame.values));
        }
        // The narrow flag is set only for the two kinds whose differences stay within 16 bits and
        // whose scales stay within the narrow limit. Both kernel sets must still give the same
        // minimum.
        const bool narrow = values == kLikeFeatures || values == kNarrowEdges;
        for (const DistanceKernels* kernels : {&fast, &plain})
            ASSERT_EQ(kernels->bestHalved(components.data(), components.size(), means.data(), scales.data(),
                                          frame.values, narrow),
                      expected)
                << round;
    }
    // The limit: (32767 x 65535) >> 12 is far past 2047 on every dimension.
    ScoringFrame mean, scale, frame;
    for (int k = 0; k < 39; ++k) {
        mean.values[k] = 32767;
        scale.values[k] = 32767;
        frame.values[k] = -32768;
    }
    // Every term is held at 2047, so the sums are 39 × 2047² and, halved, 39 × (2047² >> 1).
    EXPECT_EQ(fast.whole(mean.values, scale.values, frame.values), 39u * 2047 * 2047);
    EXPECT_EQ(fast.halved(mean.values, scale.values, frame.values), 39u * ((2047 * 2047) >> 1));
}

TEST(ModelWriter, FoldedNormalisersRankStatesByLikelihood) {
    // Two one-dimensional Gaussians with different spreads: after folding,
    // cost differences follow the true log-likelihood differences.
    ModelDescription d;
    d.dimension = 1;
    d.gaussians = {test::featureGaussian(1, {0}, 200), test::featureGaussian(2, {0}, 800)};
    d.states.resize(2);
    d.states[0].components = {{1.0f, 1}};
    d.states[1].components = {{1.0f, 2}};
    d.units = {{1, {0}, {1.0f}}, {2, {1}, {1.0f}}};
    // After folding, each component weight must still be at most 1.0.
    foldGaussianNormalisers(d);
    for (const auto& s : d.states) EXPECT_LE(s.components[0].weight, 1.0f);
    auto set = test::loadDescription(d);
    auto logLikelihood = [](double x, double sigma) {
        return -0.5 * std::log(2 * M_PI * sigma * sigma) - 0.5 * (x / sigma) * (x / sigma);
    };
    for (int16_t x : {0, 100, 300, 600, 1200}) {
        const int16_t frame[1] = {x};
        double costDifference = set->mixtureStateCost(0, frame) - set->mixtureStateCost(1, frame);
        // For sigmas 200 and 800 at x = 0, the log-likelihood difference is ln 4 ≈ 1.386, so the
        // cost difference should be about -1419. It must agree to within 40.
        double expected = -1024 * (logLikelihood(x, 200) - logLikelihood(x, 800));
        EXPECT_NEAR(costDifference, expected, 40) << x;
        EXPECT_GE(set->mixtureStateCost(0, frame), 0);
    }
}

// spoil breaks exactly one rule in an otherwise valid smallMixtures() description.
struct BadDescription {
    const char* name;
    std::function<void(ModelDescription&)> spoil;
};

void PrintTo(const BadDescription& c, std::ostream* os) { *os << c.name; }

class ModelWriterRejects : public ::testing::TestWithParam<BadDescription> {};

// Each broken description must fail in three ways. The validator returns a reason, the encoder
// throws, and the writer returns false with an error. No file whose name starts with bad.hmm, not
// even a partial one, may be left in the directory.
TEST_P(ModelWriterRejects, WithAReasonAndWithoutAFile) {
    ModelDescription d = smallMixtures();
    GetParam().spoil(d);
    EXPECT_FALSE(validateModel(d).empty());
    EXPECT_THROW(encodeModelFile(d), std::invalid_argument);
    fs::path path = lexaro::test::testDeviceRoot() / "bad.hmm";
    std::string error;
    EXPECT_FALSE(writeModelFile(path, d, &error));
    EXPECT_FALSE(error.empty());
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("bad.hmm")) << entry.path();
}

// The cases show that zero and four states per unit are both rejected, as are a zero transition, a
// duplicate unit code or Gaussian id, and the tied format byte 101 on a mixture model.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelWriterRejects,
    ::testing::Values(
        BadDescription{"DimensionAbove39", [](ModelDescription& d) { d.dimension = 40; }},
        BadDescription{"WrongMeanCount", [](ModelDescription& d) { d.gaussians[0].means.pop_back(); }},
        BadDescription{"NotANumber", [](ModelDescription& d) { d.gaussians[1].means[0] = NAN; }},
        BadDescription{"RepeatedGaussianId", [](ModelDescription& d) { d.gaussians[2].id = 10; }},
        BadDescription{"UnknownGaussian", [](ModelDescription& d) { d.states[1].components[0].gaussianId = 99; }},
        BadDescription{"UnitWithoutStates", [](ModelDescription& d) { d.units[1].states.clear(); d.units[1].transitions.clear(); }},
        BadDescription{"UnitWithFourStates", [](ModelDescription& d) { d.units[0].states = {0, 1, 2, 0}; d.units[0].transitions.assign(4, 1.0f); }},
        BadDescription{"UnitStatePastStates", [](ModelDescription& d) { d.units[1].states[0] = 3; }},
        BadDescription{"MissingTransition", [](ModelDescription& d) { d.units[0].transitions.pop_back(); }},
        BadDescription{"ZeroTransition", [](ModelDescription& d) { d.units[0].transitions[0] = 0; }},
        BadDescription{"RepeatedUnit", [](ModelDescription& d) { d.units[1].code = 5; }},
        BadDescription{"FormatOfOtherKind", [](ModelDescription& d) { d.formatByte = 101; }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Damaged files -------------------------------------------------------

uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    // Values are read little-endian. The top byte is widened to uint32 before the shift by 24, so
    // that it cannot shift into the sign bit of an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}
// Writes v in little-endian order.
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// memcpy copies the float's exact bit pattern, including NaN and infinity, for put32 to write.
void putFloat(std::vector<uint8_t>& b, size_t at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put32(b, at, bits);
}

// Offsets of the fields the damage cases touch, in a file of smallMixtures().
struct Layout {
    // alph, stts and mxcm are section offsets read from header bytes 14, 18 and 22.
    size_t alph, stts, mxcm;
    size_t unitTable() const { return alph + 8; }
    size_t unitRecords() const { return unitTable() + 2 * 8; }  // U = 7: 8 entries
    // The first state record starts 6 bytes into the stts section.
    size_t firstState() const { return stts + 6; }
    // The first Gaussian record starts 12 bytes into the mxcm section.
    size_t firstGaussian() const { return mxcm + 12; }
};
Layout layoutOf(const std::vector<uint8_t>& b) { return {read32(b, 14), read32(b, 18), read32(b, 22)}; }

struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&, const Layout&)> apply;
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class DamagedModelFile : public ::testing::TestWithParam<Damage> {};

// parse must reject the damaged bytes and give a reason. Loading the same bytes from disk must
// then take the fatal path with exit code 1 and show the fixed message in exactly one message box.
TEST_P(DamagedModelFile, IsRejectedAndFatalWhenLoaded) {
    std::vector<uint8_t> bytes = encodeModelFile(smallMixtures());
    GetParam().apply(bytes, layoutOf(bytes));
    std::string reason;
    EXPECT_EQ(ModelSet::parse(bytes, &reason), nullptr);
    EXPECT_FALSE(reason.empty());

    fs::path path = lexaro::test::testDeviceRoot() / "cd.hmm";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    platform::ScriptedMessageBoxes boxes;
    ScopedFatalErrorsThrow throws;
    try {
        ModelSet::load(path);
        FAIL() << "loaded";
    } catch (const FatalErrorThrown& e) {
        EXPECT_EQ(e.exitCode(), 1);
        EXPECT_STREQ(e.what(), "Input models file  was not found or damage.");
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.text(0), "Input models file  was not found or damage.");
    }
}

// The header marks sit at bytes 3 and 13 and the format byte at byte 1. Format values 0, 10, 100
// and 150 are rejected. Section offsets may not point past the end or 2 bytes short of it. The
// dimension at mxcm + 8 must lie between 1 and 39. A Gaussian count of 4 is one more than the
// three written. The other cases push counts, indices and floats out of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedModelFile,
    ::testing::Values(
        Damage{"FirstMark", [](auto& b, const Layout&) { b[3] = 'X'; }},
        Damage{"SecondMark", [](auto& b, const Layout&) { b[13] = 'X'; }},
        Damage{"FormatZero", [](auto& b, const Layout&) { b[1] = 0; }},
        Damage{"FormatTen", [](auto& b, const Layout&) { b[1] = 10; }},
        Damage{"FormatHundred", [](auto& b, const Layout&) { b[1] = 100; }},
        Damage{"FormatHundredFifty", [](auto& b, const Layout&) { b[1] = 150; }},
        Damage{"AlphTag", [](auto& b, const Layout& l) { b[l.alph] = 'A'; }},
        Damage{"SttsTag", [](auto& b, const Layout& l) { b[l.stts + 3] = 'z'; }},
        Damage{"MxcmTag", [](auto& b, const Layout& l) { b[l.mxcm + 1] = 'y'; }},
        Damage{"SectionPastTheEnd", [](auto& b, const Layout&) { put32(b, 22, 0xFFFFFFF0u); }},
        Damage{"SectionAtTheEnd", [](auto& b, const Layout&) { put32(b, 18, static_cast<uint32_t>(b.size() - 2)); }},
        Damage{"DimensionAbove39", [](auto& b, const Layout& l) { b[l.mxcm + 8] = 40; }},
        Damage{"DimensionZero", [](auto& b, const Layout& l) { b[l.mxcm + 8] = 0; }},
        Damage{"GaussianCountOverruns", [](auto& b, const Layout& l) { put32(b, l.mxcm + 4, 0xFFFFFFFFu); }},
        Damage{"GaussianCountOneTooMany", [](auto& b, const Layout& l) { put32(b, l.mxcm + 4, 4); }},
        Damage{"RepeatedGaussianId", [](auto& b, const Layout& l) { put32(b, l.firstGaussian() + 20, 10); }},
        Damage{"StateCountOverruns", [](auto& b, const Layout& l) { put16(b, l.stts + 4, 0xFFFF); }},
        Damage{"StateIndexPastStates", [](auto& b, const Layout& l) { put16(b, l.firstState(), 3); }},
        Damage{"StateListedTwice", [](auto& b, const Layout& l) { put16(b, l.firstState(), 1); }},
        Damage{"ComponentCountOverruns", [](auto& b, const Layout& l) { b[l.firstState() + 2] = 255; }},
        Damage{"GaussianIdNotPresent", [](auto& b, const Layout& l) { put32(b, l.firstState() + 8, 99); }},
        Damage{"UnitRecordCountOverruns", [](auto& b, const Layout& l) { put16(b, l.alph + 4, 0xFFFF); }},
        Damage{"UnitTableOverruns", [](auto& b, const Layout& l) { put16(b, l.alph + 6, 0xFFFF); }},
        Damage{"TableEntryPastRecords", [](auto& b, const Layout& l) { put16(b, l.unitTable() + 2 * 5, 2); }},
        Damage{"FourStatesInAUnit", [](auto& b, const Layout& l) { b[l.unitRecords() + 2] = 4; }},
        Damage{"UnitStatePastStates", [](auto& b, const Layout& l) { put16(b, l.unitRecords() + 3, 3); }},
        Damage{"TransitionNotANumber", [](auto& b, const Layout& l) { putFloat(b, l.unitRecords() + 9, NAN); }},
        Damage{"MeanInfinite", [](auto& b, const Layout& l) { putFloat(b, l.firstGaussian() + 4, INFINITY); }},
        Damage{"Truncated", [](auto& b, const Layout&) { b.resize(b.size() - 1); }},
        Damage{"HeaderOnly", [](auto& b, const Layout&) { b.resize(20); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Every shorter prefix must be rejected for both kinds of model, from length 0 up to one byte
// short of the full file.
TEST(DamagedModelFiles, EveryTruncationIsRejected) {
    for (const ModelDescription& d : {smallMixtures(), smallTied()}) {
        std::vector<uint8_t> bytes = encodeModelFile(d);
        ASSERT_NE(ModelSet::parse(bytes, nullptr), nullptr);
        for (size_t length = 0; length < bytes.size(); ++length)
            EXPECT_EQ(ModelSet::parse(std::span(bytes.data(), length), nullptr), nullptr) << length;
    }
}

TEST(DamagedModelFiles, TiedStateWeightsBeyondTheFileAreRejected) {
    std::vector<uint8_t> bytes = encodeModelFile(smallTied());
    Layout l = layoutOf(bytes);
    // With two states, a count of 2^28 would need 2^29 weights, far more than the file holds.
    // parse must notice this before reading them.
    put32(bytes, l.mxcm + 4, 0x10000000);  // G: T x G weights cannot fit
    EXPECT_EQ(ModelSet::parse(bytes, nullptr), nullptr);
}

TEST(DamagedModelFiles, RandomCorruptionNeverCrashes) {
    const std::vector<uint8_t> original = encodeModelFile(smallMixtures());
    std::mt19937 random(1234);
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = original;
        int flips = 1 + round % 4;
        // Each round overwrites between one and four random bytes with random values.
        for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        auto set = ModelSet::parse(bytes, nullptr);
        if (!set) continue;
        ++loaded;
        // Whatever loads can be scored and expanded safely.
        const int16_t frame[39] = {100, -100};
        for (int s = 0; s < set->stateCount(); ++s) set->stateCost(s, frame);
        std::vector<uint16_t> states;
        for (int code = 0; code < set->unitCodeLimit(); ++code) set->expandUnit(code, states);
    }
    // Some damaged files must still load; otherwise the scoring and expansion of loaded sets would
    // never be exercised.
    EXPECT_GT(loaded, 0);
}

TEST(DamagedModelFiles, MissingFileEndsTheProgramWithExitCodeOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fs::path missing = lexaro::test::testDeviceRoot() / "nowhere" / "cd1.hmm";
    // The file's directory does not exist. The message is matched as a regular expression, so its
    // final dot is escaped.
    EXPECT_EXIT(ModelSet::load(missing), ::testing::ExitedWithCode(1), "Input models file  was not found or damage\\.");
}

}  // namespace
}  // namespace lexaro::engine
