#pragma once
// Sample-rate conversion with libsoxr: high quality, and without dither so
// that the same input always gives the same output.

#include <optional>
#include <string>

#include "tools/common/speech_audio.h"

namespace lexaro::toolcommon {

// The audio at `targetRate`; unchanged when it already has that rate.
// Nothing (and `error` says why) for a rate of 0 or less or a soxr failure.
std::optional<SpeechAudio> resample(const SpeechAudio& audio, int targetRate, std::string* error = nullptr);

}  // namespace lexaro::toolcommon
