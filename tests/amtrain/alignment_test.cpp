/*
 * Tests forced alignment with models whose state means in the first feature are 1000 times the
 * global state index, and frames whose first feature is 1000 times a chosen state, so the correct
 * state of each frame is unambiguous. Four segmentations with and without pauses must map back to
 * exact chain positions, too few frames must fail, and uniform positions must be ordered and cover
 * every state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tools/amtrain/forced_alignment.h"

namespace lexaro::amtrain {
namespace {

// Units whose states have well separated means in the first dimension: a
// frame with value 1000 k belongs to state k.
HmmSet separatedModels(int units) {
    HmmSet models;
    for (int u = 0; u < units; ++u) {
        std::vector<int> states(kStatesPerUnit);
        for (int k = 0; k < kStatesPerUnit; ++k) {
            StateModel s;
            Gaussian g;
            g.mean.fill(0);
            // Unit u's state k gets global index u*kStatesPerUnit+k; the 12-position chain of
            // pause, two words and pause means three states per unit, so unit 1's first state sits
            // at 3000.
            g.mean[0] = 1000.0 * (u * kStatesPerUnit + k);
            // A variance of 10000 is a standard deviation of 100, far below the 1000 spacing
            // between states.
            g.variance.fill(10000);
            s.mixture.push_back(g);
            s.selfLoop = 0.5;
            states[k] = models.addState(s);
        }
        models.addUnit(static_cast<uint16_t>(u), states);
    }
    models.prepare();
    return models;
}

std::vector<int16_t> framesFor(const std::vector<int>& stateOfFrame) {
    // Every feature but the first stays zero.
    std::vector<int16_t> frames(stateOfFrame.size() * kFeatureDimension, 0);
    for (size_t t = 0; t < stateOfFrame.size(); ++t)
        frames[t * kFeatureDimension] = static_cast<int16_t>(1000 * stateOfFrame[t]);
    return frames;
}

TEST(ForcedAlignment, RecoversTheSegmentationAndSkipsMissingPauses) {
    HmmSet models = separatedModels(3);  // unit 0 is the pause
    const std::vector<int> chain = phraseChain(models, 0, {1, 2});
    ASSERT_EQ(chain.size(), 12u);

    struct Case {
        const char* name;
        std::vector<int> states;     // model state per frame
        std::vector<int> positions;  // expected chain positions
    };
    // Frames of pause states 0 to 2 after the words map to the trailing pause at positions 9 to
    // 11; the word states 3 to 8 must each appear, while either pause may be skipped.
    const std::vector<Case> cases = {
        {"with both pauses", {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 8, 0, 1, 2},
         {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 8, 9, 10, 11}},
        {"without the leading pause", {3, 4, 4, 5, 6, 7, 8, 0, 1, 2}, {3, 4, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"without the trailing pause", {0, 1, 2, 3, 4, 5, 6, 7, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 7, 8}},
        {"without any pause", {3, 4, 5, 6, 7, 8}, {3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        auto frames = framesFor(c.states);
        Alignment a = alignFrames(models, chain, kStatesPerUnit, frames.data(), static_cast<int>(c.states.size()));
        ASSERT_TRUE(a.ok) << c.name;
        EXPECT_EQ(a.chainPosition, c.positions) << c.name;
    }
}

TEST(ForcedAlignment, FailsWhenTheWordsHaveFewerFramesThanStates) {
    HmmSet models = separatedModels(3);
    const std::vector<int> chain = phraseChain(models, 0, {1, 2});
    // Five frames cannot cover the six word states at chain positions 3 to 8.
    auto frames = framesFor({3, 4, 5, 6, 7});
    EXPECT_FALSE(alignFrames(models, chain, kStatesPerUnit, frames.data(), 5).ok);
}

TEST(ForcedAlignment, UniformPositionsGiveThePausesOneFrameEach) {
    // A 12-position chain, 3 pause states and 18 frames: each pause state gets one frame at either
    // end, and the 12 middle frames spread over positions 3 to 8.
    auto positions = uniformChainPositions(12, 3, 18);
    ASSERT_EQ(positions.size(), 18u);
    EXPECT_EQ((std::vector<int>{positions.begin(), positions.begin() + 3}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((std::vector<int>{positions.end() - 3, positions.end()}), (std::vector<int>{9, 10, 11}));
    for (size_t t = 1; t < positions.size(); ++t) EXPECT_LE(positions[t - 1], positions[t]);
    // Every inner state gets at least one frame.
    for (int p = 3; p < 9; ++p) EXPECT_NE(std::find(positions.begin(), positions.end(), p), positions.end()) << p;
}

}  // namespace
}  // namespace lexaro::amtrain
