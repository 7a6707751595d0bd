/*
 * Runs Flite text-to-speech for four built-in US voices behind one process-wide mutex. The two
 * public entries map the training and measuring voice enums onto a private voice id. synthesize
 * then locks, fetches the voice (initialising Flite and registering the voice on first use),
 * writes the duration and pitch features into it, renders the text and copies one channel into a
 * SpeechAudio. Registered voices stay in a static map for the rest of the process, so feature
 * values set by one call remain on the voice until the next call sets them again.
 */
#include "tools/common/flite_synthesis.h"

#include <flite/flite.h>

#include <map>
#include <mutex>

extern "C" {
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_voice* register_cmu_us_kal(const char* voxdir);
}

namespace lexaro::toolcommon {

namespace {

enum class VoiceId { Awb, Rms, Slt, Kal };

struct RegisteredVoice {
    cst_voice* voice = nullptr;
    // Diphone voices (kal) take a target mean pitch; the statistical voices
    // (awb, rms, slt) have none and ignore it: they take a pitch factor.
    float meanPitch = 0;
};

// A function-local static, so the mutex is built on first use whatever the static initialisation
// order; it guards flite_init, the voice map and the voices' shared feature sets.
std::mutex& fliteMutex() {
    static std::mutex m;
    return m;
}

// Registered once each and kept for the process (under the mutex).
RegisteredVoice voiceOf(VoiceId id) {
    // The comma expression runs flite_init once, on the first call, before any voice is
    // registered.
    static bool initialised = (flite_init(), true);
    (void)initialised;
    static std::map<VoiceId, RegisteredVoice> voices;
    auto it = voices.find(id);
    if (it != voices.end()) return it->second;
    RegisteredVoice v;
    switch (id) {
        case VoiceId::Awb: v.voice = register_cmu_us_awb(nullptr); break;
        case VoiceId::Rms: v.voice = register_cmu_us_rms(nullptr); break;
        case VoiceId::Slt: v.voice = register_cmu_us_slt(nullptr); break;
        case VoiceId::Kal: v.voice = register_cmu_us_kal(nullptr); break;
    }
    // A voice without this feature reads back the default 0, and a mean of 0 later selects
    // f0_shift instead of a target mean.
    if (v.voice) v.meanPitch = get_param_float(v.voice->features, "int_f0_target_mean", 0);
    // A failed registration is cached too, with a null voice, so later calls fail at once without
    // registering again.
    voices[id] = v;
    return v;
}

std::optional<SpeechAudio> synthesize(std::string_view text, VoiceId id, const FliteOptions& options,
                                      std::string* error) {
    std::lock_guard lock(fliteMutex());
    RegisteredVoice v = voiceOf(id);
    if (!v.voice) {
        if (error) *error = "Flite voice cannot be registered";
        return std::nullopt;
    }
    // Set on every call because the voice object is shared: otherwise the stretch left by the
    // previous call would apply.
    feat_set_float(v.voice->features, "duration_stretch", static_cast<float>(options.durationStretch));
    // The stored meanPitch is the registered original, so scales do not compound across calls: a
    // mean of 100 with pitchScale 1.2 gives 120 every time, never 144.
    if (v.meanPitch > 0)
        feat_set_float(v.voice->features, "int_f0_target_mean", static_cast<float>(v.meanPitch * options.pitchScale));
    else
        feat_set_float(v.voice->features, "f0_shift", static_cast<float>(options.pitchScale));
    std::string input(text);
    cst_wave* wave = flite_text_to_wave(input.c_str(), v.voice);
    if (!wave) {
        if (error) *error = "Flite failed to synthesise the text";
        return std::nullopt;
    }
    SpeechAudio audio;
    audio.sampleRate = wave->sample_rate;
    // Samples are read with a stride of the channel count, keeping the first channel; a count of 0
    // or less is taken as mono so the stride is never zero.
    int channels = wave->num_channels > 0 ? wave->num_channels : 1;
    audio.samples.reserve(static_cast<size_t>(wave->num_samples));
    for (int i = 0; i < wave->num_samples; ++i) audio.samples.push_back(wave->samples[i * channels]);
    // The wave belongs to this call and is freed once its samples are copied.
    delete_wave(wave);
    return audio;
}

}  // namespace

// Any value other than Awb names rms, the same mapping synthesizeWithFlite uses.
const char* fliteVoiceName(FliteTrainingVoice voice) { return voice == FliteTrainingVoice::Awb ? "awb" : "rms"; }
const char* fliteVoiceName(FliteMeasuringVoice voice) { return voice == FliteMeasuringVoice::Slt ? "slt" : "kal"; }

std::optional<SpeechAudio> synthesizeWithFlite(std::string_view text, FliteTrainingVoice voice,
                                               const FliteOptions& options, std::string* error) {
    return synthesize(text, voice == FliteTrainingVoice::Awb ? VoiceId::Awb : VoiceId::Rms, options, error);
}

std::optional<SpeechAudio> synthesizeWithFliteForMeasuringOnly(std::string_view text, FliteMeasuringVoice voice,
                                                               const FliteOptions& options, std::string* error) {
    return synthesize(text, voice == FliteMeasuringVoice::Slt ? VoiceId::Slt : VoiceId::Kal, options, error);
}

}  // namespace lexaro::toolcommon
