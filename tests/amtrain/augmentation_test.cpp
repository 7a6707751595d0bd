/*
 * Tests augment on 16 kHz sine tones: the added noise must match the requested signal-to-noise
 * ratio for each noise kind, pads must be silent, gain must stay below clipping, the telephone
 * band must pass 1 kHz and cut 80 Hz and 7 kHz, and equal seeds must give equal augmentations and
 * output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/amtrain/augmentation.h"

namespace lexaro::amtrain {
namespace {

std::vector<int16_t> tone(double hz, double seconds, double amplitude) {
    // 16000 samples per second.
    std::vector<int16_t> s(static_cast<size_t>(seconds * 16000));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / 16000));
    return s;
}

// Decibels of a power ratio.
double db(double ratio) { return 10 * std::log10(ratio); }

TEST(Augmentation, NoiseSitsAtTheRequestedSignalToNoiseRatio) {
    const auto speech = tone(440, 1.0, 8000);
    for (NoiseKind kind : {NoiseKind::White, NoiseKind::Pink, NoiseKind::Babble}) {
        for (double snr : {0.0, 10.0, 30.0}) {
            Augmentation a;
            a.noise = kind;
            a.snrDb = snr;
            RandomSource random(7);
            const std::vector<std::vector<int16_t>> babble = {tone(300, 0.5, 5000), tone(700, 0.7, 3000)};
            auto out = augment(speech, a, babble, random);
            ASSERT_EQ(out.size(), speech.size());
            std::vector<int16_t> noise(out.size());
            // The noise is recovered as output minus input, relying on this Augmentation leaving
            // the speech samples in place.
            for (size_t i = 0; i < out.size(); ++i) noise[i] = static_cast<int16_t>(out[i] - speech[i]);
            EXPECT_NEAR(db(signalPower(speech) / signalPower(noise)), snr, 0.3)
                << "noise kind " << static_cast<int>(kind);
        }
    }
}

TEST(Augmentation, PadsAreSilentAndTheGainNeverClips) {
    Augmentation a;
    a.leadSeconds = 0.25;
    a.trailSeconds = 0.5;
    a.gainDb = 20;  // would clip a full-scale tone
    RandomSource random(1);
    auto out = augment(tone(440, 0.5, 30000), a, {}, random);
    // 0.25 s lead, 0.5 s tone and 0.5 s trail make 20000 samples; the first 4000 and the last 8000
    // must be zero.
    ASSERT_EQ(out.size(), static_cast<size_t>(16000 * (0.25 + 0.5 + 0.5)));
    for (size_t i = 0; i < 4000; ++i) ASSERT_EQ(out[i], 0) << i;
    for (size_t i = out.size() - 8000; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
    int16_t peak = 0;
    for (int16_t s : out) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    // A 20 dB gain would take the 30000 peak to 300000; the peak must end below 32000 yet above
    // 29000, so the tone is kept near full scale.
    EXPECT_LE(peak, 32000);
    EXPECT_GT(peak, 29000);
}

TEST(Augmentation, TelephoneBandKeepsTheVoiceBandOnly) {
    Augmentation a;
    a.band = BandLimit::Telephone;
    RandomSource random(1);
    const double kept = signalPower(augment(tone(1000, 0.5, 8000), a, {}, random));
    const double low = signalPower(augment(tone(80, 0.5, 8000), a, {}, random));
    const double high = signalPower(augment(tone(7000, 0.5, 8000), a, {}, random));
    const double input = signalPower(tone(1000, 0.5, 8000));
    EXPECT_NEAR(db(kept / input), 0, 1.0);
    // Both tones outside the voice band must lose more than 20 dB.
    EXPECT_LT(db(low / input), -20);
    EXPECT_LT(db(high / input), -20);
}

TEST(Augmentation, SameSeedSameResult) {
    auto speech = tone(500, 0.3, 6000);
    RandomSource drawA(42, 3), drawB(42, 3);
    Augmentation a = drawAugmentation(drawA), b = drawAugmentation(drawB);
    EXPECT_EQ(a.describe(), b.describe());
    RandomSource ra(5), rb(5);
    EXPECT_EQ(augment(speech, a, {speech}, ra), augment(speech, b, {speech}, rb));
}

}  // namespace
}  // namespace lexaro::amtrain
