#pragma once
// How one copy of a training text is spoken: which synthesiser and voice,
// at what rate and pitch, and how far its formants are shifted. Only the
// training voices are reachable from here: eSpeak NG (its English voices
// and variants) and Flite's awb and rms.

#include <optional>
#include <string>
#include <vector>

#include "tools/amtrain/random_source.h"
#include "tools/common/speech_audio.h"

namespace lexaro::amtrain {

enum class Synthesiser { Espeak, FliteAwb, FliteRms };

struct Voicing {
    Synthesiser synthesiser = Synthesiser::Espeak;
    std::string espeakVoice = "en-us";
    std::string espeakVariant;
    int wordsPerMinute = 170;
    int pitch = 50;
    int pitchRange = 50;
    double fliteStretch = 1.0;
    double flitePitch = 1.0;
    // Played this much faster after synthesis (the synthesis is slowed by
    // the same factor first): formants and pitch rise, the tempo stays.
    // Stands in for speakers with shorter or longer vocal tracts.
    double formantShift = 1.0;

    std::string describe() const;
};

// Which voices and variants a plan may draw from. The default is every
// usable English voice; a held-out set leaves some out so that a check can
// listen to voices the models never heard.
struct VoicePool {
    std::vector<std::string> espeakVoices;
    std::vector<double> espeakVoiceWeights;
    std::vector<std::string> espeakVariants;
    std::vector<double> espeakVariantWeights;  // empty: every variant alike
    double espeakShare = 0.5;  // the rest is split between awb and rms
    bool useFlite = true;
    double rmsShare = 0.5;  // of the Flite copies; awb speaks the others
    // Flite's pitch scale and the share and range of its formant shifts.
    // The two Flite voices are men: shifts go up more often than down, so
    // that the models also hear shorter vocal tracts.
    double flitePitchLow = 0.8, flitePitchHigh = 1.6;
    double fliteUnshiftedShare = 0.35;
    double fliteShiftLow = 0.95, fliteShiftHigh = 1.25;

    static VoicePool training();
    // Variants that training() leaves out, for checks on unheard voices.
    static VoicePool heldOut();
    // The held-out variants that are women's voices.
    static VoicePool heldOutWomen();
    // eSpeak NG only (fast, for small runs).
    static VoicePool espeakOnly();
    // Training voices without Flite's rms, and rms alone: a check of how
    // models hold up for a voice of another kind than any they heard.
    static VoicePool withoutRms();
    static VoicePool rmsOnly();
    // rms alone with a shorter vocal tract (formants 12-25 % up, and its
    // pitch with them; Flite gives rms no other way to raise its pitch): the
    // kind of voice that training without rms has the least of.
    static VoicePool rmsRaised();

    // Every choice above as text: copies drawn from two pools with the same
    // signature are the same.
    std::string signature() const;
};

Voicing drawVoicing(const VoicePool& pool, RandomSource& random);

// Speaks `text` at 16000 Hz; nothing (and `error` says why) on failure.
std::optional<toolcommon::SpeechAudio> speak(const std::string& text, const Voicing& voicing, std::string* error);

}  // namespace lexaro::amtrain
