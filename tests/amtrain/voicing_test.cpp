// The held-out checks are only worth something if training can never draw
// one of their voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tools/amtrain/random_source.h"
#include "tools/amtrain/voicing.h"

namespace lexaro::amtrain {
namespace {

TEST(VoicingTest, TrainingNeverDrawsAHeldOutVariant) {
    std::set<std::string> heldOut;
    for (const auto& pool : {VoicePool::heldOut(), VoicePool::heldOutWomen()})
        heldOut.insert(pool.espeakVariants.begin(), pool.espeakVariants.end());

    RandomSource random(3);
    std::set<std::string> drawn;
    for (int i = 0; i < 20000; ++i) {
        Voicing v = drawVoicing(VoicePool::training(), random);
        if (v.synthesiser == Synthesiser::Espeak) drawn.insert(v.espeakVariant);
    }
    for (const auto& variant : drawn) EXPECT_FALSE(heldOut.count(variant)) << variant;
    // Every training variant is reachable, weighted or not.
    EXPECT_EQ(drawn.size(), VoicePool::training().espeakVariants.size());
}

TEST(VoicingTest, HeldOutWomenAreHeldOutVariants) {
    const auto all = VoicePool::heldOut().espeakVariants;
    for (const auto& variant : VoicePool::heldOutWomen().espeakVariants)
        EXPECT_NE(std::find(all.begin(), all.end(), variant), all.end()) << variant;
}

}  // namespace
}  // namespace lexaro::amtrain
