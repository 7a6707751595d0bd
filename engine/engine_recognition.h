#pragma once
// The engine's recognition of one utterance: refreshes the owner's phrase
// list, runs the recogniser on it and reports the outcome (the Rank of
// every ranked entry, VXM_RESULT, the status texts, the dialog's result
// line and suggestion list).

#include <memory>

#include "engine/decoder/recognizer.h"
#include "engine/dictionary/engine_lexicon.h"
#include "engine/models/model_set.h"
#include "engine/recognition_port.h"

namespace lexaro::engine {

class EngineRecognition : public RecognitionPort {
public:
    // Loads what recognition needs from the engine's data folder: the
    // dictionary (null when "r.phs" cannot be loaded; the loader has said
    // why) and both model sets (a damaged model file is fatal).
    static std::unique_ptr<EngineRecognition> open(const std::filesystem::path& dataDirectory);

    void recognize(const CapturedSpeech& speech, bool pushToTalk, EngineContext& ctx) override;

private:
    EngineRecognition(std::unique_ptr<EngineLexicon> lexicon, std::unique_ptr<ModelSet> first,
                      std::unique_ptr<ModelSet> second);

    std::unique_ptr<EngineLexicon> lexicon_;
    std::unique_ptr<ModelSet> first_, second_;
    PhraseTranscriber transcriber_;
    Recognizer recognizer_;
};

}  // namespace lexaro::engine
