#pragma once
// Recognition of one utterance against the owner's phrases, with its
// reports (ranks in the area, VXM_RESULT, status texts, the dialog's lines).

#include "engine/engine_context.h"
#include "engine/sound_port.h"

namespace lexaro::engine {

class RecognitionPort {
public:
    virtual ~RecognitionPort() = default;
    // `pushToTalk` tells a held-key utterance from a listening one (the
    // length check of hold mode applies to the former).
    virtual void recognize(const CapturedSpeech& speech, bool pushToTalk, EngineContext& ctx) = 0;
};

}  // namespace lexaro::engine
