/*
 * Checks that HmmSet models survive export. mixtureModel and tiedModel build an engine
 * description, encodeModelFile turns it into bytes, and ModelSet::parse reads them back. Engine
 * costs are the trainer's log-likelihoods times -1024, so only differences between states are
 * compared, within a tolerance. Transition costs must follow each self-loop probability, and the
 * tied model must choose the same codeword as the codebook and charge the state's weight for it.
 * The mixture export has one extra state, for placeholder unit 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/models/model_set.h"
#include "tools/amtrain/model_export.h"
#include "tools/amtrain/random_source.h"

namespace lexaro::amtrain {
namespace {

// Two units (the pause 79 and unit 10), three states each, every state a
// mixture of one or two Gaussians with different spreads per dimension.
HmmSet smallModels() {
    HmmSet models;
    // A fixed seed makes the models, and so the test, the same on each run.
    RandomSource random(3);
    for (uint16_t code : {uint16_t{79}, uint16_t{10}}) {
        std::vector<int> states(kStatesPerUnit);
        for (int k = 0; k < kStatesPerUnit; ++k) {
            StateModel s;
            // k % 2 gives one component for states 0 and 2 and two for state 1.
            const int components = 1 + k % 2;
            for (int j = 0; j < components; ++j) {
                Gaussian g;
                g.weight = 1.0 / components;
                for (int d = 0; d < kFeatureDimension; ++d) {
                    g.mean[d] = random.uniform(-3000, 3000);
                    // The variance is the square of a standard deviation drawn between 300 and
                    // 3000.
                    g.variance[d] = std::pow(random.uniform(300, 3000), 2);
                }
                s.mixture.push_back(g);
            }
            // The self-loops are 0.3, 0.5 and 0.7 for states 0, 1 and 2, so each state has its own
            // stay and leave costs.
            s.selfLoop = 0.3 + 0.2 * k;
            states[k] = models.addState(s);
        }
        models.addUnit(code, states);
    }
    models.prepare();
    return models;
}

// Encodes the description and parses the bytes as the engine does. On failure it records the
// parser's reason and returns null.
std::unique_ptr<engine::ModelSet> load(const engine::ModelDescription& description) {
    const auto bytes = engine::encodeModelFile(description);
    std::string reason;
    auto set = engine::ModelSet::parse(bytes, &reason);
    EXPECT_TRUE(set) << reason;
    return set;
}

// The mixture's best component, as the engine takes it.
double bestComponent(const HmmSet& models, int state, const int16_t* frame) {
    // The raw int16 frame is converted to the trainer's scoring form before its likelihood is
    // taken.
    ScoringFrame x;
    toScoringFrame(frame, x);
    return models.bestLogLikelihood(state, x);
}

TEST(ModelExport, EngineCostsFollowTheTrainedLikelihoods) {
    const HmmSet models = smallModels();
    auto set = load(mixtureModel(models, 1));
    ASSERT_TRUE(set);
    // The extra state is the placeholder's.
    ASSERT_EQ(set->stateCount(), models.stateCount() + 1);

    RandomSource random(11);
    for (int trial = 0; trial < 50; ++trial) {
        // A frame near state a's first Gaussian; compare with every other state.
        const int a = static_cast<int>(random.below(models.stateCount()));
        const Gaussian& g = models.state(a).mixture[0];
        int16_t frame[kFeatureDimension];
        for (int d = 0; d < kFeatureDimension; ++d)
            frame[d] = static_cast<int16_t>(std::lround(g.mean[d] + 0.7 * std::sqrt(g.variance[d]) * random.normal()));
        for (int b = 0; b < models.stateCount(); ++b) {
            // A cost is -1024 × log-likelihood, so a difference of costs cancels any constant
            // offset. For example, log-likelihoods of -10 for a and -12 for b give an expected
            // -2048: a is the cheaper state.
            const double expected = -1024.0 * (bestComponent(models, a, frame) - bestComponent(models, b, frame));
            const double engine = set->mixtureStateCost(a, frame) - double(set->mixtureStateCost(b, frame));
            // Such pairs are skipped because a capped cost no longer follows the likelihood.
            if (std::abs(expected) > 200000) continue;  // beyond the cap of a state cost
            // The tolerance is 60 plus 3% of the expected value; for an expected difference of
            // 2000 it is 120.
            EXPECT_NEAR(engine, expected, 60 + 0.03 * std::abs(expected)) << "states " << a << " " << b;
        }
    }
}

TEST(ModelExport, UnitsTransitionsAndThePlaceholder) {
    const HmmSet models = smallModels();
    auto set = load(mixtureModel(models, 1));
    ASSERT_TRUE(set);
    std::vector<uint16_t> states;
    ASSERT_TRUE(set->expandUnit(10, states));
    ASSERT_EQ(states.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const double a = models.state(models.unitStates(10)[k]).selfLoop;
        // For a = 0.5, stay and leave costs are both about 710 (-1024 ln 0.5).
        EXPECT_NEAR(set->stayCost(states[k]), -1024 * std::log(a), 2);
        EXPECT_NEAR(set->leaveCost(states[k]), -1024 * std::log(1 - a), 2);
    }
    states.clear();
    // Unit 1 is the placeholder, with a single state.
    ASSERT_TRUE(set->expandUnit(1, states));
    ASSERT_EQ(states.size(), 1u);
    int16_t frame[kFeatureDimension] = {};
    // The placeholder costs far more than any real state.
    EXPECT_GT(set->mixtureStateCost(states[0], frame), set->mixtureStateCost(0, frame) + 60000);
    // Unit 11 was never added, so it must not expand.
    EXPECT_FALSE(set->expandUnit(11, states));
}

TEST(ModelExport, TiedModelChoosesTheCodewordAndCostsItsProbability) {
    const HmmSet models = smallModels();
    Codebook codebook;
    for (int k = 0; k < 4; ++k) {
        Gaussian g;
        g.weight = 0.25;
        // The four codewords sit at -3000, -1000, 1000 and 3000 in every dimension, each with
        // standard deviation 500.
        g.mean.fill(2000.0 * k - 3000);
        g.variance.fill(500.0 * 500.0);
        codebook.gaussians.push_back(g);
    }
    // The codewords go through a one-state HmmSet and prepare. The resulting mixture is copied
    // back, so the codebook holds Gaussians in the form prepare leaves them.
    HmmSet holder;
    StateModel s;
    s.mixture = codebook.gaussians;
    holder.addState(s);
    holder.prepare();
    codebook.gaussians = holder.state(0).mixture;

    TiedStateWeights weights;
    for (int st = 0; st < models.stateCount(); ++st) {
        std::vector<double> row(4);
        double sum = 0;
        // Weights are proportional to 1 + (st+1)k. For st = 0 that is 1, 2, 3, 4 over 10, giving
        // 0.1 to 0.4.
        for (int k = 0; k < 4; ++k) sum += row[k] = 1.0 + (st + 1) * k;
        for (double& p : row) p /= sum;
        weights.probability.push_back(row);
    }
    auto set = load(tiedModel(models, codebook, weights, 1));
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->tiedGaussians());
    for (int k = 0; k < 4; ++k) {
        int16_t frame[kFeatureDimension];
        // The frame is offset from codeword k by at most 148 (37 × 4) per dimension, well within
        // its spread of 500, so k must be chosen.
        for (int d = 0; d < kFeatureDimension; ++d) frame[d] = static_cast<int16_t>(2000 * k - 3000 + 37 * (d % 5));
        const int chosen = set->chooseGaussian(frame);
        EXPECT_EQ(chosen, codebook.choose(frame));
        EXPECT_EQ(chosen, k);
        for (int st = 0; st < models.stateCount(); ++st)
            EXPECT_NEAR(set->tiedStateCost(st, chosen), -1024 * std::log(weights.probability[st][k]), 1.5);
    }
}

}  // namespace
}  // namespace lexaro::amtrain
