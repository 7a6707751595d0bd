#pragma once
// Speech synthesis with Flite. Only the voices awb and rms may produce
// training data; slt and kal are reachable only through the separately
// named measuring entry, so they cannot slip into training by accident.

#include <optional>
#include <string>
#include <string_view>

#include "tools/common/speech_audio.h"

namespace lexaro::toolcommon {

enum class FliteTrainingVoice { Awb, Rms };
// Held back from training: for measuring recognisers only.
enum class FliteMeasuringVoice { Slt, Kal };

struct FliteOptions {
    double durationStretch = 1.0;  // above 1 speaks slower
    // Multiplies the voice's mean pitch. rms keeps its own pitch whatever
    // this says (Flite 2.2 gives it no factor); formant shifts after
    // synthesis still move it.
    double pitchScale = 1.0;
};

std::optional<SpeechAudio> synthesizeWithFlite(std::string_view text, FliteTrainingVoice voice,
                                               const FliteOptions& options = {}, std::string* error = nullptr);

// Never use this audio to train or tune a model.
std::optional<SpeechAudio> synthesizeWithFliteForMeasuringOnly(std::string_view text, FliteMeasuringVoice voice,
                                                               const FliteOptions& options = {},
                                                               std::string* error = nullptr);

const char* fliteVoiceName(FliteTrainingVoice voice);
const char* fliteVoiceName(FliteMeasuringVoice voice);

}  // namespace lexaro::toolcommon
