/*
 * Chooses how each training copy is spoken, then speaks it. The VoicePool factories derive their
 * pools from training() by overriding fields, and signature() renders a pool's settings as text.
 * drawVoicing draws a Voicing from a pool with a RandomSource. speak passes that Voicing to eSpeak
 * NG or Flite and resamples the result to 16 kHz, applying the formant shift through the sample
 * rate it gives the audio. The order of draws in drawVoicing fixes every copy a seed yields.
 */
#include "tools/amtrain/voicing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/common/espeak_synthesis.h"
#include "tools/common/flite_synthesis.h"
#include "tools/common/resampling.h"

namespace lexaro::amtrain {

namespace {

constexpr int kTargetRate = 16000;

}  // namespace

// Rates print as integers and shifts with two decimals. The variant gets a '+' only when it is
// set, matching the voice name eSpeak NG is given.
std::string Voicing::describe() const {
    char buffer[200];
    switch (synthesiser) {
        case Synthesiser::Espeak:
            std::snprintf(buffer, sizeof buffer, "espeak %s%s%s %d wpm pitch %d/%d shift %.2f", espeakVoice.c_str(),
                          espeakVariant.empty() ? "" : "+", espeakVariant.c_str(), wordsPerMinute, pitch, pitchRange,
                          formantShift);
            break;
        default:
            std::snprintf(buffer, sizeof buffer, "flite %s stretch %.2f pitch %.2f shift %.2f",
                          synthesiser == Synthesiser::FliteAwb ? "awb" : "rms", fliteStretch, flitePitch,
                          formantShift);
            break;
    }
    return buffer;
}

VoicePool VoicePool::training() {
    VoicePool pool;
    // American voices weigh most: the users the phrasebook is written for
    // speak mostly American or British English.
    pool.espeakVoices = {"en-us", "en-us-nyc", "en", "en-gb-x-rp", "en-gb-scotland", "en-gb-x-gbclan",
                         "en-gb-x-gbcwmd", "en-029"};
    // Weights line up with espeakVoices by position: en-us gets 5 of the 11.8 total, about 42 %.
    pool.espeakVoiceWeights = {5, 2, 1.5, 1, 0.7, 0.5, 0.5, 0.6};
    // Half the travellers are women, but most variants are men's voices:
    // the women's variants weigh more, so that each half speaks about as
    // often.
    const std::vector<std::string> men = {"",       "m1",     "m2",      "m3",       "m5",    "m6",    "m7",
                                          "klatt",  "klatt2", "klatt4",  "Alex",     "Andy",  "adam",  "benjamin",
                                          "david",  "ed",     "edward",  "grandpa",  "john",  "max",   "michel",
                                          "paul",   "quincy", "rob",     "shelby",   "travis", "victor", "zac"};
    const std::vector<std::string> women = {"f1",      "f2",      "f3",    "f5",    "Annie",  "anika",  "aunty",
                                            "belinda", "grandma", "linda", "Alicia", "Andrea", "steph2", "steph3"};
    pool.espeakVariants = men;
    pool.espeakVariants.insert(pool.espeakVariants.end(), women.begin(), women.end());
    // The 28 men's variants weigh 1 each and the 14 women's weigh 28/14 = 2 each, so each group
    // carries a total of 28.
    pool.espeakVariantWeights.assign(men.size(), 1.0);
    pool.espeakVariantWeights.resize(pool.espeakVariants.size(),
                                     static_cast<double>(men.size()) / static_cast<double>(women.size()));
    return pool;
}

VoicePool VoicePool::heldOut() {
    VoicePool pool = training();
    // Emptied weights make drawVoicing pick these variants uniformly, and with useFlite false
    // every copy is spoken by eSpeak NG.
    pool.espeakVariants = {"m4", "f4", "klatt3", "steph", "robert"};
    pool.espeakVariantWeights.clear();
    pool.useFlite = false;
    pool.espeakShare = 1.0;
    return pool;
}

VoicePool VoicePool::heldOutWomen() {
    VoicePool pool = heldOut();
    // Keeps heldOut's empty weights, so f4 and steph are drawn alike.
    pool.espeakVariants = {"f4", "steph"};
    return pool;
}

VoicePool VoicePool::espeakOnly() {
    VoicePool pool = training();
    pool.useFlite = false;
    pool.espeakShare = 1.0;
    return pool;
}

VoicePool VoicePool::withoutRms() {
    VoicePool pool = training();
    // Every Flite copy goes to awb; eSpeak NG keeps its share.
    pool.rmsShare = 0.0;
    return pool;
}

VoicePool VoicePool::rmsOnly() {
    VoicePool pool = training();
    pool.espeakShare = 0.0;
    pool.rmsShare = 1.0;
    return pool;
}

VoicePool VoicePool::rmsRaised() {
    VoicePool pool = rmsOnly();
    // With no unshifted share, every rms copy draws a shift between 1.12 and 1.25.
    pool.fliteUnshiftedShare = 0.0;
    pool.fliteShiftLow = 1.12;
    pool.fliteShiftHigh = 1.25;
    return pool;
}

// Each voice and variant is followed by its weight when it has one (a voice without one shows 0),
// then come the shares and ranges. Each part ends in ';'.
std::string VoicePool::signature() const {
    std::string text;
    auto add = [&text](const std::string& part) { text += part + ";"; };
    for (size_t i = 0; i < espeakVoices.size(); ++i)
        add(espeakVoices[i] + "*" + std::to_string(i < espeakVoiceWeights.size() ? espeakVoiceWeights[i] : 0.0));
    for (size_t i = 0; i < espeakVariants.size(); ++i)
        add(espeakVariants[i] +
            (i < espeakVariantWeights.size() ? "*" + std::to_string(espeakVariantWeights[i]) : std::string()));
    char numbers[200];
    std::snprintf(numbers, sizeof numbers, "espeak %g flite %d rms %g pitch %g-%g unshifted %g shift %g-%g",
                  espeakShare, useFlite ? 1 : 0, rmsShare, flitePitchLow, flitePitchHigh, fliteUnshiftedShare,
                  fliteShiftLow, fliteShiftHigh);
    add(numbers);
    return text;
}

Voicing drawVoicing(const VoicePool& pool, RandomSource& random) {
    Voicing v;
    // When useFlite is false, chance is not called and espeakShare is ignored, so the random
    // stream starts with the voice draw.
    const bool espeak = !pool.useFlite || random.chance(pool.espeakShare);
    if (espeak) {
        v.synthesiser = Synthesiser::Espeak;
        v.espeakVoice = pool.espeakVoices[random.weighted(pool.espeakVoiceWeights)];
        // With empty variant weights, a variant is picked uniformly by index.
        v.espeakVariant = pool.espeakVariantWeights.empty()
                              ? pool.espeakVariants[random.below(pool.espeakVariants.size())]
                              : pool.espeakVariants[random.weighted(pool.espeakVariantWeights)];
        v.wordsPerMinute = static_cast<int>(std::lround(random.uniform(125, 215)));
        v.pitch = static_cast<int>(std::lround(random.uniform(20, 80)));
        v.pitchRange = static_cast<int>(std::lround(random.uniform(25, 85)));
        // 60 % of eSpeak NG copies keep their formants; the rest shift between 0.92 and 1.12.
        v.formantShift = random.chance(0.6) ? 1.0 : random.uniform(0.92, 1.12);
    } else {
        // awb speaks with probability 1 - rmsShare: 0.5 gives each Flite voice half of the Flite
        // copies, and 0 gives awb all of them.
        v.synthesiser = random.chance(1.0 - pool.rmsShare) ? Synthesiser::FliteAwb : Synthesiser::FliteRms;
        v.fliteStretch = random.uniform(0.85, 1.25);
        v.flitePitch = random.uniform(pool.flitePitchLow, pool.flitePitchHigh);
        const bool unshifted = random.chance(pool.fliteUnshiftedShare);
        v.formantShift = unshifted ? 1.0 : random.uniform(pool.fliteShiftLow, pool.fliteShiftHigh);
    }
    return v;
}

std::optional<toolcommon::SpeechAudio> speak(const std::string& text, const Voicing& v, std::string* error) {
    std::optional<toolcommon::SpeechAudio> audio;
    if (v.synthesiser == Synthesiser::Espeak) {
        toolcommon::EspeakOptions options;
        options.voice = v.espeakVoice;
        options.variant = v.espeakVariant;
        // The rate is divided by the shift because the later speed-up multiplies it back: 170 wpm
        // with shift 1.1 is synthesised at 155 wpm and ends near 170. The clamp keeps the request
        // between 80 and 450.
        options.wordsPerMinute = std::clamp(static_cast<int>(std::lround(v.wordsPerMinute / v.formantShift)), 80, 450);
        options.pitch = v.pitch;
        options.pitchRange = v.pitchRange;
        audio = toolcommon::synthesizeWithEspeak(text, options, error);
    } else {
        toolcommon::FliteOptions options;
        // Flite's durations are stretched by the shift for the same reason. With stretch 1.0,
        // pitch 1.2 and shift 1.2, durationStretch is 1.2 and pitchScale is 1.0.
        options.durationStretch = v.fliteStretch * v.formantShift;
        options.pitchScale = v.flitePitch / v.formantShift;
        audio = toolcommon::synthesizeWithFlite(
            text, v.synthesiser == Synthesiser::FliteAwb ? toolcommon::FliteTrainingVoice::Awb
                                                         : toolcommon::FliteTrainingVoice::Rms,
            options, error);
    }
    if (!audio) return std::nullopt;
    // Resampling from a rate the audio does not have plays it faster or
    // slower: that is the formant shift.
    toolcommon::SpeechAudio source = std::move(*audio);
    // A 20000 Hz clip with shift 1.1 is labelled 22000 Hz, so resampling to 16000 Hz keeps
    // 16000/22000 of its samples and it plays 1.1 times faster.
    source.sampleRate = static_cast<int>(std::lround(source.sampleRate * v.formantShift));
    return toolcommon::resample(source, kTargetRate, error);
}

}  // namespace lexaro::amtrain
