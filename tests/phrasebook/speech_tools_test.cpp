// The tools' speech: eSpeak NG and Flite synthesis, the kana reading of
// Japanese, and resampling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "tools/common/espeak_synthesis.h"
#include "tools/common/flite_synthesis.h"
#include "tools/common/japanese_reading.h"
#include "tools/common/resampling.h"

namespace lexaro::test {
namespace {

using namespace toolcommon;

// With default options the output comes at 22050 Hz and lasts between 0.5 and 4 s for this
// sentence. Setting 100 words a minute and variant m2 must then make it over 1.2 times longer.
TEST(EspeakSynthesis, SpeaksInTheAskedVoiceAndRate) {
    EspeakOptions options;
    options.voice = "fr-fr";  // a language, not a voice file name
    auto normal = synthesizeWithEspeak("Où est la gare ?", options);
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->sampleRate, 22050);
    EXPECT_GT(normal->seconds(), 0.5);
    EXPECT_LT(normal->seconds(), 4.0);

    options.wordsPerMinute = 100;
    options.variant = "m2";
    auto slow = synthesizeWithEspeak("Où est la gare ?", options);
    ASSERT_TRUE(slow);
    EXPECT_GT(slow->seconds(), normal->seconds() * 1.2);
}

// Failure gives an empty result and writes an error that names the voice asked for.
TEST(EspeakSynthesis, UnknownVoiceIsAnError) {
    EspeakOptions options;
    options.voice = "xx-nowhere";
    std::string error;
    EXPECT_FALSE(synthesizeWithEspeak("hello", options, &error));
    EXPECT_NE(error.find("xx-nowhere"), std::string::npos);
}

// The first call uses the default voice and the third uses "en-us", yet both must give identical
// samples. So the default voice must equal en-us, and with isolated set, nothing left by the
// German call in between may change the output. That German call's result is ignored.
TEST(EspeakSynthesis, IsolatedCallsGiveTheSameSamplesWhateverCameBefore) {
    EspeakOptions options;
    options.isolated = true;
    auto first = synthesizeWithEspeak("Where is the station?", options);
    options.voice = "de";
    synthesizeWithEspeak("Wo ist der Bahnhof?", options);
    options.voice = "en-us";
    auto again = synthesizeWithEspeak("Where is the station?", options);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->samples, again->samples);
}

// Training voices go through synthesizeWithFlite and measuring voices through their own function.
// Each must give at least half a second of speech, and a durationStretch of 1.5 must lengthen the
// speech by more than 1.3 times.
TEST(FliteSynthesis, TrainingAndMeasuringVoicesSpeak) {
    for (auto voice : {FliteTrainingVoice::Awb, FliteTrainingVoice::Rms}) {
        auto audio = synthesizeWithFlite("Where is the station?", voice);
        ASSERT_TRUE(audio) << fliteVoiceName(voice);
        EXPECT_GT(audio->sampleRate, 0);
        EXPECT_GT(audio->seconds(), 0.5) << fliteVoiceName(voice);
    }
    for (auto voice : {FliteMeasuringVoice::Slt, FliteMeasuringVoice::Kal}) {
        auto audio = synthesizeWithFliteForMeasuringOnly("Where is the station?", voice);
        ASSERT_TRUE(audio) << fliteVoiceName(voice);
        EXPECT_GT(audio->seconds(), 0.5) << fliteVoiceName(voice);
    }
    FliteOptions slower;
    slower.durationStretch = 1.5;
    auto normal = synthesizeWithFlite("Where is the station?", FliteTrainingVoice::Awb);
    auto stretched = synthesizeWithFlite("Where is the station?", FliteTrainingVoice::Awb, slower);
    EXPECT_GT(stretched->seconds(), normal->seconds() * 1.3);
}

// Median pitch of the loud frames, from each frame's autocorrelation peak
// between 60 and 400 Hz.
double medianPitch(const SpeechAudio& audio) {
    // Frames are 40 ms long and the lags cover 400 Hz down to 60 Hz. At 22050 Hz that is frame
    // 882, minLag 55 and maxLag 367.
    const int frame = audio.sampleRate / 25, minLag = audio.sampleRate / 400, maxLag = audio.sampleRate / 60;
    double loudest = 0;
    for (int16_t s : audio.samples) loudest = std::max(loudest, std::abs(static_cast<double>(s)));
    std::vector<double> pitches;
    // Frames advance by half a frame. The bound keeps x[i + lag] inside the samples for every i
    // below frame and every lag up to maxLag.
    for (size_t start = 0; start + frame + maxLag < audio.samples.size(); start += frame / 2) {
        const int16_t* x = audio.samples.data() + start;
        double energy = 0;
        for (int i = 0; i < frame; ++i) energy += static_cast<double>(x[i]) * x[i];
        // Frames whose RMS is under a tenth of the loudest sample's magnitude are treated as
        // silence.
        if (std::sqrt(energy / frame) < 0.1 * loudest) continue;
        int bestLag = 0;
        double best = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double sum = 0;
            for (int i = 0; i < frame; ++i) sum += static_cast<double>(x[i]) * x[i + lag];
            if (sum > best) best = sum, bestLag = lag;
        }
        // The frame counts as voiced only if the peak passes half the zero-lag value (the frame's
        // energy). Pitch is rate over lag: lag 100 at 22050 Hz gives 220.5 Hz.
        if (best > 0.5 * energy) pitches.push_back(static_cast<double>(audio.sampleRate) / bestLag);
    }
    if (pitches.empty()) return 0;
    // nth_element only partly sorts; for an even count this picks the upper of the two middle
    // values.
    std::nth_element(pitches.begin(), pitches.begin() + static_cast<std::ptrdiff_t>(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

// The diphone voice and the statistical ones alike follow the pitch factor:
// training relies on it to vary its speakers. (rms draws its pitch contour
// from a model of its own that takes no factor; see FliteOptions.)
TEST(FliteSynthesis, PitchScaleRaisesTheVoicesPitch) {
    // A pitchScale of 1.5 must move the median pitch by a ratio between 1.3 and 1.7. The rms voice
    // is left out of the check.
    const char* text = "Where are you going in the morning?";
    FliteOptions raised;
    raised.pitchScale = 1.5;
    auto check = [&](const char* name, const std::optional<SpeechAudio>& normal, const std::optional<SpeechAudio>& high) {
        ASSERT_TRUE(normal && high) << name;
        const double ratio = medianPitch(*high) / medianPitch(*normal);
        EXPECT_GT(ratio, 1.3) << name;
        EXPECT_LT(ratio, 1.7) << name;
    };
    check("awb", synthesizeWithFlite(text, FliteTrainingVoice::Awb),
          synthesizeWithFlite(text, FliteTrainingVoice::Awb, raised));
    for (auto voice : {FliteMeasuringVoice::Slt, FliteMeasuringVoice::Kal})
        check(fliteVoiceName(voice), synthesizeWithFliteForMeasuringOnly(text, voice),
              synthesizeWithFliteForMeasuringOnly(text, voice, raised));
}

TEST(JapaneseReading, KanjiAreReadAndParticlesSpokenAsSaid) {
    // は as a particle is read ワ, phrases are separated by spaces, and long vowels are written with
    // ー.
    EXPECT_EQ(japaneseSpokenKana("駅はどこですか。"), "エキワ ドコデスカ。");
    EXPECT_EQ(japaneseSpokenKana("東京"), "トーキョー");
    // Split into short phrases, each a word with what hangs on it.
    EXPECT_EQ(japaneseSpokenKana("料金を多く請求されています。"), "リョーキンヲ オーク セイキュー サレテイマス。");
    // Empty input gives empty output.
    EXPECT_EQ(japaneseSpokenKana(""), "");
}

TEST(JapaneseReading, LatinLettersAndFullWidthFormsAreSaidTheJapaneseWay) {
    // Latin letters are spelled out as katakana letter names. Full-width letters read the same as
    // half-width ones, and full-width digits become ASCII digits.
    EXPECT_EQ(japaneseSpokenKana("ATM"), japaneseSpokenKana("エーティーエム"));
    EXPECT_EQ(japaneseSpokenKana("Ｗｉ－Ｆｉ"), japaneseSpokenKana("ワイファイ"));
    EXPECT_EQ(japaneseSpokenKana("１２"), "12");
    EXPECT_EQ(japaneseSpokenKana("ＡＴＭ"), japaneseSpokenKana("ATM"));
}

// A one-second 440 Hz sine at 22050 Hz. Resampling to 8000 Hz must keep about 8000 samples (within
// 2) and about 880 sign changes (within 4).
TEST(Resampling, KeepsDurationAndPitch) {
    SpeechAudio tone;
    tone.sampleRate = 22050;
    for (int i = 0; i < 22050; ++i)
        tone.samples.push_back(static_cast<int16_t>(10000 * std::sin(2 * M_PI * 440.0 * i / 22050)));
    auto narrow = resample(tone, 8000);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->sampleRate, 8000);
    EXPECT_NEAR(static_cast<double>(narrow->samples.size()), 8000, 2);
    // 440 Hz: 880 zero crossings in a second.
    int crossings = 0;
    for (size_t i = 1; i < narrow->samples.size(); ++i)
        crossings += (narrow->samples[i - 1] < 0) != (narrow->samples[i] < 0);
    EXPECT_NEAR(crossings, 880, 4);
    EXPECT_EQ(resample(tone, 8000)->samples, narrow->samples);  // no dither: the same every time
    // Resampling to the same rate returns the samples unchanged, and a target rate of 0 fails with
    // a message.
    EXPECT_EQ(resample(tone, 22050)->samples, tone.samples);
    std::string error;
    EXPECT_FALSE(resample(tone, 0, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace lexaro::test
