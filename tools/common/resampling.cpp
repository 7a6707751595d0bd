/*
 * Converts mono 16-bit audio to another sample rate with one soxr_oneshot call. Rates of 0 or less
 * fail, an equal rate returns a copy, and empty input returns no samples at the new rate without
 * calling soxr.
 */
#include "tools/common/resampling.h"

#include <soxr.h>

#include <cmath>

namespace lexaro::toolcommon {

std::optional<SpeechAudio> resample(const SpeechAudio& audio, int targetRate, std::string* error) {
    if (audio.sampleRate <= 0 || targetRate <= 0) {
        if (error) *error = "sample rates must be positive";
        return std::nullopt;
    }
    if (audio.sampleRate == targetRate) return audio;
    SpeechAudio out;
    out.sampleRate = targetRate;
    if (audio.samples.empty()) return out;

    const double ratio = static_cast<double>(targetRate) / audio.sampleRate;
    // Room for the expected length plus 64 spare samples; e.g. 22050 samples from 22050 Hz to
    // 16000 Hz give a ratio of about 0.7256 and about 16000 + 64 slots.
    size_t capacity = static_cast<size_t>(std::ceil(audio.samples.size() * ratio)) + 64;
    out.samples.resize(capacity);
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    // soxr dithers integer output with random noise by default: the same
    // input would give different samples on every run.
    io.flags |= SOXR_NO_DITHER;
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    size_t used = 0;
    size_t produced = 0;
    soxr_error_t failure = soxr_oneshot(audio.sampleRate, targetRate, 1, audio.samples.data(), audio.samples.size(),
                                        &used, out.samples.data(), capacity, &produced, &io, &quality, nullptr);
    if (failure) {
        if (error) *error = std::string("soxr: ") + failure;
        return std::nullopt;
    }
    // Trims the spare room to the number of samples soxr actually produced.
    out.samples.resize(produced);
    return out;
}

}  // namespace lexaro::toolcommon
