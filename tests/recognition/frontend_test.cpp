// The front end: its tables, fixed-point pieces, frame geometry, the
// speech/quiet decision, the noise branch and the fatal argument checks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "engine/frontend/dyn_lifter.h"
#include "engine/frontend/fatal_report.h"
#include "engine/frontend/fft512.h"
#include "engine/frontend/filter_bank.h"
#include "engine/frontend/fixed_point.h"
#include "engine/frontend/frontend_tables.h"
#include "engine/frontend/fullmfcc.h"
#include "engine/frontend/iir_filter.h"
#include "engine/frontend/noise_gain.h"
#include "engine/frontend/speech_marks.h"
#include "platform/message_box.h"
#include "tests/recognition/test_signals.h"

namespace lexaro::engine {
namespace {

using test::tone;

// Each table is checked entry by entry against its formula, scaled by 2^31 (Q31) or 2^30 (Q30),
// and may differ by at most one unit. The Hamming window divides by 255, so entries 0 and 255 both
// come to 0.08.
TEST(FrontEndTables, MatchTheirFormulas) {
    const double q31 = 2147483648.0, q30 = 1073741824.0;
    for (int n = 0; n < 256; ++n)
        EXPECT_NEAR(tables::kHammingQ31[n], (0.54 - 0.46 * std::cos(2 * std::numbers::pi * n / 255)) * q31, 1) << n;
    for (int k = 0; k <= 128; ++k)
        EXPECT_NEAR(tables::kQuarterSineQ30[k], std::sin(std::numbers::pi / 2 * k / 128) * q30, 1) << k;
    // The 88 cepstral cosine entries cover one full period of cos(pi k / 44); k = 88 would reach 2
    // pi.
    for (int k = 0; k < 88; ++k)
        EXPECT_NEAR(tables::kCepstralCosineQ30[k], std::cos(std::numbers::pi * k / 44) * q30, 1) << k;
    // The log2 mantissa table has 257 entries, so both ends are included: i = 0 gives 0 and i =
    // 256 gives log2(2) = 1.0 in Q30.
    for (int i = 0; i <= 256; ++i)
        EXPECT_NEAR(tables::kLog2MantissaQ30[i], std::log2(1 + i / 256.0) * q30, 1) << i;
    EXPECT_NEAR(tables::kLn2Q31, std::log(2.0) * q31, 1);
}

// The first seven edges are linear, 0 to 750 Hz in 125 Hz steps. The next sixteen are evenly
// spaced in mel from mel(875). Each one is the smallest whole Hz whose rounded mel value reaches
// its target. That makes 24 edges and so 22 triangles.
TEST(FrontEndTables, FilterEdgesFollowTheMelRule) {
    auto mel = [](int hz) { return static_cast<int>(std::lround(2595 * std::log10(1 + hz / 700.0))); };
    for (int i = 0; i < 7; ++i) EXPECT_EQ(tables::kFilterEdgesHz[i], 125 * i);
    // The step is truncated by the integer division, so the loop stops short of 8000 Hz. Edge 23
    // is therefore checked on its own.
    const int step = (mel(8000) - mel(875)) / 16;
    for (int i = 0; i < 16; ++i) {
        int target = mel(875) + i * step;
        int hz = 0;
        while (mel(hz) < target) ++hz;
        EXPECT_EQ(tables::kFilterEdgesHz[7 + i], hz) << "edge " << 7 + i;
    }
    EXPECT_EQ(tables::kFilterEdgesHz[23], 8000);
}

// The branch point is 2^29. Below it the result is 1024 ln(1 + 8.192 e); from it upwards it is
// 1024 ln(e) + 2154. For example e = 1 gives 1024 ln(9.192), about 2272. Zero gives 0, and a
// negative input such as -5 comes back unchanged.
TEST(FrontEndFixedPoint, LogEnergyFollowsBothBranches) {
    for (int32_t e : {1, 2, 7, 100, 12345, 1 << 20, (1 << 29) - 1}) {
        double expected = 1024 * std::log(1 + 8.192 * e);
        EXPECT_NEAR(fixed::logEnergy(e), expected, 1.0) << e;
    }
    for (int32_t e : {1 << 29, 1 << 30, INT32_MAX}) {
        double expected = 1024 * std::log(static_cast<double>(e)) + 2154;
        EXPECT_NEAR(fixed::logEnergy(e), expected, 1.0) << e;
    }
    EXPECT_EQ(fixed::logEnergy(0), 0);
    EXPECT_EQ(fixed::logEnergy(-5), -5);
}

// Only the first 256 of the 512 points are filled, so the upper half is zero padding. Bins 0, 256
// and 400 check the constant term, the middle bin and a bin above it. The tolerance is 64 plus
// 1e-5 of the magnitude.
TEST(FrontEndTransform, MatchesTheDiscreteFourierTransform) {
    std::array<int32_t, 512> re{}, im{};
    std::vector<double> x(512, 0.0);
    for (int n = 0; n < 256; ++n) {
        x[n] = 3.0e6 * std::sin(0.3 * n) + 1.0e6 * std::cos(1.7 * n + 0.5) + (n % 7) * 1000.0;
        re[n] = static_cast<int32_t>(x[n]);
    }
    Fft512().forward(re, im);
    for (int k : {0, 1, 24, 100, 137, 255, 256, 400}) {
        double sr = 0, si = 0;
        for (int n = 0; n < 512; ++n) {
            // The reference sums use the same int32 truncation that filled re, so only the
            // transform's own rounding counts against the tolerance.
            sr += static_cast<int32_t>(x[n]) * std::cos(2 * std::numbers::pi * k * n / 512);
            si -= static_cast<int32_t>(x[n]) * std::sin(2 * std::numbers::pi * k * n / 512);
        }
        EXPECT_NEAR(re[k], sr, 64 + 1e-5 * std::abs(sr)) << k;
        EXPECT_NEAR(im[k], si, 64 + 1e-5 * std::abs(si)) << k;
    }
}

TEST(FrontEndFilterBank, FiltersCoverTheirBinsAsTriangles) {
    FilterBank bank;
    // Filter 0 spans 0..250 Hz: bins 1..7, peak (1.0) at bin 4 = 125 Hz.
    EXPECT_EQ(bank.filter(0).firstBin, 1);
    ASSERT_EQ(bank.filter(0).weightsQ31.size(), 7u);
    // The bins are 16000 / 512 = 31.25 Hz apart, so bin 4 is 125 Hz and takes the full weight
    // INT32_MAX. Bin 2 is 62.5 Hz, halfway up the slope, which gives 0.5 in Q31.
    EXPECT_EQ(bank.filter(0).weightsQ31[3], INT32_MAX);
    EXPECT_NEAR(bank.filter(0).weightsQ31[1], 0.5 * 2147483648.0, 2);
    // The last filter ends at bin 255, the last below 8000 Hz.
    const auto& last = bank.filter(21);
    // The last of the 22 filters ends at bin 255, which is 7968.75 Hz.
    EXPECT_EQ(last.firstBin + static_cast<int>(last.weightsQ31.size()) - 1, 255);
    // Neighbouring triangles sum to 1 between their centres.
    std::array<uint64_t, 256> power{};
    power[40] = 1'000'000;  // 1250 Hz, between the centres of filters 8 and 9
    int32_t energies[22];
    bank.apply(power, energies);
    // One power bin lies on the falling slope of filter 8 and the rising slope of filter 9. Its
    // two weights add to one, so the two energies add back to the bin's power to within 2.
    EXPECT_NEAR(energies[8] + energies[9], 1'000'000, 2);
}

TEST(FrontEndFilterBank, ToneLandsInItsFilterOnTheScaleOfTheUtteranceLevel) {
    // One frame of a steady 1 kHz tone through the window, the transform and
    // the filter bank.
    std::vector<int16_t> samples(256);
    for (int n = 0; n < 256; ++n)
        samples[n] = static_cast<int16_t>(10000 * std::sin(2 * std::numbers::pi * 1000 * n / 16000));
    std::array<int32_t, 512> re{}, im{};
    // Each sample is scaled by 65536, multiplied by its Q31 window value, and shifted right by 8
    // before the transform.
    for (int n = 0; n < 256; ++n) re[n] = fixed::mulQ31(samples[n] * 65536, tables::kHammingQ31[n]) >> 8;
    Fft512().forward(re, im);
    std::array<uint64_t, 256> power{};
    FilterBank::power(re, im, power);
    int32_t energies[22];
    FilterBank().apply(power, energies);
    int loudest = static_cast<int>(std::max_element(energies, energies + 22) - energies);
    EXPECT_EQ(loudest, 7);  // 875 .. 1052 .. 1249 Hz
    // The speech decision compares frame energies with the utterance level,
    // a block energy: for a steady signal the two agree.
    const double sum = std::accumulate(energies, energies + 22, 0.0);
    const double level = static_cast<double>(utteranceLevel(samples.data(), 256));
    // The sum over the 22 filter energies must agree with the block level to within 2%.
    EXPECT_NEAR(sum, level, level * 0.02);
}

TEST(FrontEndFilterBank, WindowEnergyGainMatchesTheWindow) {
    double squares = 0;
    for (int32_t w : tables::kHammingQ31) squares += std::pow(w / 2147483648.0, 2);
    // The gain in Q14 is 256 divided by the sum of the squared window values. For a Hamming window
    // the mean square is about 0.397, so the gain is about 2.52, or roughly 41200 in Q14.
    EXPECT_NEAR(static_cast<double>(FilterBank::kWindowEnergyGainQ14), 16384 * 256 / squares, 1);
}

// Gives a signal length in samples and the number of frames expected for it.
struct FrameCountCase {
    int samples;
    int frames;
};

// Names each parameterised case by its sample count in gtest output.
void PrintTo(const FrameCountCase& c, std::ostream* os) { *os << c.samples << " samples"; }

class FrameGeometry : public ::testing::TestWithParam<FrameCountCase> {};

// The static count must match the frames the analysis actually produced. The output must hold
// whole 39-value frames and must not exceed the capacity reported for that length.
TEST_P(FrameGeometry, CountsFramesOfTheUtterance) {
    const auto [samples, frames] = GetParam();
    EXPECT_EQ(FullMFCC::frameCount(samples), frames);
    FullMFCC fe;
    std::vector<int16_t> signal = tone(samples, 440, 8000);
    std::vector<int16_t> out = fe.ComputeFeatures(signal);
    EXPECT_EQ(fe.lastAnalysis().frames, frames);
    EXPECT_EQ(out.size() % 39, 0u);
    EXPECT_LE(out.size(), static_cast<size_t>(FullMFCC::outputCapacity(samples)));
}

// The cases fit frames = 1 + (n - 256) / 190 for n >= 256 and 0 below that. For 16000 samples that
// is 1 + 15744 / 190 = 1 + 82 = 83, while 256 + 189 still gives only one frame.
INSTANTIATE_TEST_SUITE_P(ShortAndExact, FrameGeometry,
                         ::testing::Values(FrameCountCase{0, 0}, FrameCountCase{1, 0}, FrameCountCase{255, 0},
                                           FrameCountCase{256, 1}, FrameCountCase{256 + 189, 1},
                                           FrameCountCase{256 + 190, 2}, FrameCountCase{256 + 190 * 7, 8},
                                           FrameCountCase{256 + 190 * 83, 84}, FrameCountCase{16000, 83}));

TEST(FrontEndSpeechMarks, SmoothingAveragesNeighbours) {
    std::vector<int32_t> v = {0, 0, 400, 0, 0, 800};
    smoothTrack(v);
    // Interior: (v[t-1] + 2 v[t] + v[t+1]) / 4; first: (v0 + v1) / 2;
    // last: (v[n-2] + 3 v[n-1]) / 4.
    EXPECT_EQ(v, (std::vector<int32_t>{0, 100, 200, 100, 200, 600}));
}

TEST(FrontEndSpeechMarks, DropClicksAndGrowOverFadingEdges) {
    const int64_t level = 64 * 100;  // threshold / 64 = 8
    // A click at 1 (dropped, and it stops the backward growth of the speech
    // at 5..7), energy falling away from the speech on both sides, and a
    // plateau at 11..12 that stops the forward growth.
    std::vector<int32_t> energy = {0, 50, 0, 2, 4, 50, 60, 50, 6, 5, 4, 3, 3, 2, 1};
    std::vector<int32_t> crossings(energy.size(), 0);
    std::vector<uint8_t> marks, scratch;
    markSpeech(energy, crossings, level, marks, scratch);
    // Frames 5..7 are speech. Growing backwards takes frames 4, 3 and 2 (4 > 2 > 0) and then meets
    // the dropped click. Growing forwards takes frames 8..11 (6, 5, 4, 3) and stops where frame 12
    // repeats the 3.
    EXPECT_EQ(marks, (std::vector<uint8_t>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));

    // Growth needs strictly falling energy, and stops after 20 frames.
    const int64_t highLevel = 64 * 1000;  // threshold / 64 = 80
    std::vector<int32_t> ramp(40);
    for (int t = 0; t < 40; ++t) ramp[t] = t < 30 ? t / 8 : 100;  // steps of 8 equal values
    std::vector<int32_t> none(40, 0);
    markSpeech(ramp, none, highLevel, marks, scratch);
    // Only frames 30..39 (value 100) are above the threshold. Frame 29 holds 3, which is below
    // 100, so it joins. Frame 28 also holds 3, which is not strictly lower, so growth stops there.
    for (int t = 0; t < 40; ++t) EXPECT_EQ(marks[t], t >= 29 ? 1 : 0) << t;
    for (int t = 0; t < 30; ++t) ramp[t] = t;  // strictly rising towards the speech
    markSpeech(ramp, none, highLevel, marks, scratch);
    // With a strictly rising ramp, growth runs back from frame 29 through frame 10, which is
    // exactly 20 frames, and stops at that limit.
    for (int t = 0; t < 40; ++t) EXPECT_EQ(marks[t], t >= 10 ? 1 : 0) << t;
}

// All energies are zero, so only the crossing rate can mark speech. The two frames at 0x30000000
// are marked and the one at 0x20000000 is not, so the limit lies between those two values.
TEST(FrontEndSpeechMarks, HighCrossingRateIsSpeech) {
    std::vector<int32_t> energy(6, 0);
    std::vector<int32_t> crossings = {0, 0x30000000, 0x30000000, 0x20000000, 0, 0};
    std::vector<uint8_t> marks, scratch;
    markSpeech(energy, crossings, 1'000'000, marks, scratch);
    EXPECT_EQ(marks, (std::vector<uint8_t>{0, 1, 1, 0, 0, 0}));
}

TEST(FrontEndSpeechMarks, UtteranceLevelIsTheMeanOfTheFourLoudestBlocks) {
    std::vector<int16_t> s(256 * 6, 0);
    const int amplitudes[6] = {100, 800, 0, 400, 200, 300};
    for (int b = 0; b < 6; ++b)
        for (int n = 0; n < 256; ++n) s[b * 256 + n] = static_cast<int16_t>(amplitudes[b]);
    // One block is 256 samples, each contributing (2 a^2) >> 8. For a = 800 that is 256 × (1280000
    // >> 8) = 256 × 5000 = 1280000. The blocks at 100 and 0 fall outside the four loudest.
    auto block = [](int a) { return int64_t{256} * ((2 * int64_t{a} * a) >> 8); };
    EXPECT_EQ(utteranceLevel(s.data(), static_cast<int>(s.size())),
              (block(800) + block(400) + block(300) + block(200)) / 4);
}

// The cases fit a gain of 1/2 + x / (x + y + 1) / 2 in Q31. For (1000, 1000) that is 0.5 +
// 1000/4002 ≈ 0.7499, and for (5, 0) it is 0.5 + 5/12.
TEST(FrontEndNoise, GainGrowsFromHalfToOneWithTheDistanceToNoise) {
    const double q31 = 2147483648.0;
    EXPECT_NEAR(noiseGainQ31(0, 1000) / q31, 0.5, 1e-6);
    EXPECT_NEAR(noiseGainQ31(1000, 1000) / q31, 0.75, 1e-3);
    EXPECT_NEAR(noiseGainQ31(1'000'000, 10) / q31, 1.0, 1e-4);
    EXPECT_GT(noiseGainQ31(INT32_MAX, 0), 0x7FFF0000);  // no overflow at the extremes
    EXPECT_NEAR(noiseGainQ31(5, 0) / q31, 0.5 + 5.0 / 6 / 2, 1e-6);
}

TEST(FrontEndNoise, FewQuietFramesSkipTheNoiseEstimate) {
    FullMFCC fe;
    // Tone from start to end: no quiet frame at all.
    fe.ComputeFeatures(tone(16000, 700, 6000));
    EXPECT_FALSE(fe.lastAnalysis().noiseEstimated);
    EXPECT_TRUE(fe.lastAnalysis().noise.empty());
    // Eight quiet frames are still too few ...
    std::vector<int16_t> s = test::withSilence(tone(16000, 700, 6000), 190 * 5, 190 * 4);
    fe.ComputeFeatures(s);
    int quiet = static_cast<int>(std::count(fe.lastAnalysis().speech.begin(), fe.lastAnalysis().speech.end(), 0));
    // Adding silence yields at most eight unmarked frames, and that is not enough to estimate the
    // noise.
    EXPECT_LE(quiet, 8);
    EXPECT_FALSE(fe.lastAnalysis().noiseEstimated);
    // ... a second of quiet is plenty, and the estimate is that quiet's level.
    s = test::withSilence(tone(16000, 700, 6000), 16000, 0, 30);
    fe.ComputeFeatures(s);
    EXPECT_TRUE(fe.lastAnalysis().noiseEstimated);
    // The noise estimate has one value per filter, 22 in all, and at least one of them must be
    // positive.
    ASSERT_EQ(fe.lastAnalysis().noise.size(), 22u);
    EXPECT_GT(*std::max_element(fe.lastAnalysis().noise.begin(), fe.lastAnalysis().noise.end()), 0);
}

TEST(FrontEndFrames, OnlySpeechFramesAreOutputAndInnerQuietIsDropped) {
    FullMFCC fe;
    std::vector<int16_t> s = test::concat({test::silence(8000), tone(8000, 500, 8000), test::silence(16000),
                                           tone(8000, 1500, 8000), test::silence(8000)});
    std::vector<int16_t> out = fe.ComputeFeatures(s);
    const auto& a = fe.lastAnalysis();
    // Each speech frame produces 39 output values, and every index in outputFrames must point at a
    // frame marked as speech.
    const int speech = static_cast<int>(std::count(a.speech.begin(), a.speech.end(), 1));
    ASSERT_EQ(out.size(), static_cast<size_t>(speech) * 39);
    ASSERT_EQ(a.outputFrames.size(), static_cast<size_t>(speech));
    for (int t : a.outputFrames) EXPECT_EQ(a.speech[t], 1);
    // Two stretches of about half a second each, with the fading edges.
    EXPECT_GT(speech, 2 * 38);
    EXPECT_LT(speech, 2 * 50);
    // The long gap between them is not output.
    const int gapStart = 16000 / 190 + 5, gapEnd = 32000 / 190 - 5;
    for (int t : a.outputFrames) EXPECT_FALSE(t > gapStart && t < gapEnd) << t;
}

TEST(FrontEndFrames, SilenceGivesNoFrames) {
    FullMFCC fe;
    EXPECT_TRUE(fe.ComputeFeatures(test::silence(16000)).empty());
    // 16000 samples are still analysed as 83 frames, even though none of them is output.
    EXPECT_EQ(fe.lastAnalysis().frames, 83);
}

// A different input between the two runs of s, and then a fresh object, must both reproduce
// exactly the same features. Nothing left over from an earlier call may change the result.
TEST(FrontEndFrames, SameInputSameFeaturesAndBuffersAreReused) {
    FullMFCC fe;
    std::vector<int16_t> s = test::withSilence(test::chirp(20000, 200, 4000, 9000), 4000, 4000, 20);
    std::vector<int16_t> first = fe.ComputeFeatures(s);
    fe.ComputeFeatures(tone(3000, 300, 3000));
    std::vector<int16_t> again = fe.ComputeFeatures(s);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    FullMFCC other;
    EXPECT_EQ(other.ComputeFeatures(s), first);
}

TEST(FrontEndFrames, LevelDoesNotChangeTheCepstraMuch) {
    // The cepstra carry the spectral shape, not the loudness: the same
    // broadband sound 12 dB quieter gives nearly the same features.
    std::vector<int16_t> loud = test::withSilence(test::colouredNoise(16000, 8000), 3000, 3000, 0);
    std::vector<int16_t> quiet(loud.size());
    // Dividing every sample by four lowers the level by about 12 dB.
    for (size_t i = 0; i < loud.size(); ++i) quiet[i] = static_cast<int16_t>(loud[i] / 4);
    FullMFCC fe;
    std::vector<int16_t> a = fe.ComputeFeatures(loud);
    std::vector<int16_t> b = fe.ComputeFeatures(quiet);
    // Equal sizes show that the speech decision chose the same number of frames at both levels.
    ASSERT_EQ(a.size(), b.size());
    double diff = 0, norm = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        diff += std::abs(a[i] - b[i]);
        norm += std::abs(a[i]);
    }
    // The summed absolute difference must stay under a tenth of the summed absolute features.
    EXPECT_LT(diff / norm, 0.1);
}

TEST(FrontEndBandPass, RemovesAConstantAndHasNoPhaseShift) {
    IirFilter filter;
    // The channel part decays with the slow pole (0.972 per frame).
    std::vector<int32_t> constant(2000, 50000);
    filter.zeroPhase(constant.data(), 2000, 1);
    // Frames 400..1600 keep clear of both ends, where the filter's start-up transients sit.
    for (int n = 400; n < 1600; ++n) EXPECT_LT(std::abs(constant[n]), 20) << n;

    // An impulse in the middle comes out symmetric around it.
    std::vector<int32_t> impulse(1001, 0);
    impulse[500] = 1 << 20;
    filter.zeroPhase(impulse.data(), 1001, 1);
    // The tolerance is 2 plus 0.2% of the sample. The check covers 99 taps on each side of the
    // impulse.
    for (int k = 1; k < 100; ++k) EXPECT_NEAR(impulse[500 - k], impulse[500 + k], 2 + std::abs(impulse[500 + k]) / 500) << k;
    EXPECT_GT(impulse[500], 0);
    EXPECT_EQ(std::max_element(impulse.begin(), impulse.end()) - impulse.begin(), 500);
}

TEST(FrontEndDifferences, EdgeFormsAreExactForQuadratics) {
    // c[t] = 8 t^2 (so the halvings stay exact): d = 16 t, e = 16
    // everywhere, edges included; the weights scale d by 4/4 and e by 7/4.
    const int frames = 7;
    std::vector<int32_t> c(frames * 13, 0);
    for (int t = 0; t < frames; ++t) c[t * 13] = 8 * t * t;
    // Each output frame holds 39 values: the 13 statics at 0, the first differences at 13 and the
    // second differences at 26. Only coefficient 0 is non-zero. At t = 3, for example, c = 72, d =
    // 48 and e = 16 × 7 / 4 = 28.
    DynLifter lifter(13, 4, 7);
    std::vector<int32_t> out(frames * 39);
    lifter.apply(c.data(), frames, out.data());
    for (int t = 0; t < frames; ++t) {
        EXPECT_EQ(out[t * 39 + 0], 8 * t * t);
        EXPECT_EQ(out[t * 39 + 13], 16 * t) << t;
        EXPECT_EQ(out[t * 39 + 26], 16 * 7 / 4) << t;
    }
}

TEST(FrontEndDifferences, ShortSequencesUseSimplerForms) {
    // With one coefficient each frame has 3 outputs. A single frame has no neighbours, so both of
    // its differences are 0.
    DynLifter lifter(1, 4, 4);
    std::vector<int32_t> out(3 * 3);
    std::vector<int32_t> one = {5};
    lifter.apply(one.data(), 1, out.data());
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
    std::vector<int32_t> two = {5, 9};
    lifter.apply(two.data(), 2, out.data());
    // With two frames, both first differences are 9 - 5 = 4 and there is no curvature to measure.
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(out[4], 4);
    EXPECT_EQ(out[5], 0);
    std::vector<int32_t> three = {0, 1, 4};
    lifter.apply(three.data(), 3, out.data());
    // For 0, 1, 4 the second difference is 4 - 2 + 0 = 2, and every frame gets that value.
    for (int t = 0; t < 3; ++t) EXPECT_EQ(out[t * 3 + 2], 2);
}

// Describes one bad call: whether to pass a null sample pointer, the sample count and output
// capacity to pass, and the message text that must open the error.
struct BadArguments {
    const char* name;
    bool nullSamples;
    int count;
    int capacity;
    const char* message;
};

void PrintTo(const BadArguments& c, std::ostream* os) { *os << c.name; }

class FrontEndArguments : public ::testing::TestWithParam<BadArguments> {};

// Inside these scopes the fatal path throws FatalErrorThrown instead of ending the process, and
// the message box is recorded. That lets the test check the exit code, the text and the box
// together.
TEST_P(FrontEndArguments, AreFatalWithTheirMessage) {
    const BadArguments& c = GetParam();
    platform::ScriptedMessageBoxes boxes;
    ScopedFatalErrorsThrow throws;
    FullMFCC fe;
    std::vector<int16_t> samples(1000, 0);
    std::vector<int16_t> out(10000);
    try {
        fe.ComputeFeatures(c.nullSamples ? nullptr : samples.data(), c.count, out.data(), c.capacity);
        FAIL() << "no fatal error";
    } catch (const FatalErrorThrown& e) {
        EXPECT_EQ(e.exitCode(), 1);
        std::string text = e.what();
        // rfind(..., 0) == 0 is a prefix check. The line number that follows "Line No: " is not
        // compared.
        EXPECT_EQ(text.rfind(std::string("Error  : ") + c.message + "\nIn file: fullmfcc.cpp\nLine No: ", 0), 0u)
            << text;
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.text(0), text);
        EXPECT_EQ(boxes.shown()[0].icon(), platform::kMbIconStop);
    }
}

// The three checks are numbered 1 to 3 in the message: null samples, a negative count, and a
// capacity one value short of 6 × 39.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrontEndArguments,
    ::testing::Values(BadArguments{"MissingSamples", true, 1000, 10000, "1 in the method FullMFCC::pr"},
                      BadArguments{"NegativeCount", false, -1, 10000, "2 in the method FullMFCC::pr"},
                      BadArguments{"OutputTooSmall", false, 1000, 6 * 39 - 1, "3 in the method FullMFCC::pr"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the throwing scope the fatal error ends the process. The "threadsafe" style re-runs the
// test binary in a child process, whose exit code must be 1 and whose standard error must contain
// the message.
TEST(FrontEndArgumentsDeath, EndTheProcessWithExitCodeOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FullMFCC fe;
            fe.ComputeFeatures(nullptr, 10, nullptr, 0);
        },
        ::testing::ExitedWithCode(1), "1 in the method FullMFCC::pr");
}

}  // namespace
}  // namespace lexaro::engine
