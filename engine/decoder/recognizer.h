#pragma once
// Recognizer: one utterance from samples to what the engine reports.
//
//  - hold mode and fewer than 16000 samples: HYPO_NONE, "RiRuz: <Short Hold>";
//  - "RiRuz: Recognizing..."; more than 160000 samples: "RiRuz: --------";
//  - front end; no complete frame: result line "----------"; an empty
//    phrase list: an empty result line;
//  - a fresh PhraseNet of the transcribed phrases (a placeholder phrase
//    keeps its place but is not searched), the first model set or, in the
//    alternative-models mode, the second; the search; the ranking;
//  - acceptance (always in the ranked mode when something ranked); the
//    result line is the best phrase's text or "-----------"; the navigation
//    bar shows "RiRuz: " and the result line.
//
// The engine turns the outcome into its reports: `ranking` gives the Rank
// to write into each ranked table entry (its position, best first),
// `details` the suggestion list, `report` the VXM_RESULT value (if any).
// Texts are 8-bit, in the OEM code page the phrases came in.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/decoder/decoder.h"
#include "engine/decoder/phrase_net.h"
#include "engine/dictionary/phrase_transcriber.h"
#include "engine/frontend/fullmfcc.h"

namespace lexaro::engine {

class ModelSet;

enum class RecognitionMode { Default, Ranked, AlternativeModels };

// The mode a phrase list's HypoMode word asks for: 0xF0000005 ranked,
// 0xF0000004 the second model set, anything else the default.
RecognitionMode recognitionModeOf(uint32_t hypoMode);

// One entry of the client's phrase list.
struct RecognitionPhrase {
    int tableIndex = 0;   // the entry's index in the shared table
    std::string oemText;  // its text in the OEM code page
    uint32_t phraseId = 0;
};

// The engine's phrase transcriber (PhraseTranscriber::transcribe).
using PhraseTranscriberFunction = std::function<TranscribedPhrase(std::string_view oemText, bool rankedMode)>;

struct RecognitionOutcome {
    enum class Kind { ShortHold, TooLong, NoFrames, NoPhrases, Rejected, Accepted };

    struct RankedPhrase {
        int tableIndex;
        uint32_t phraseId;
        uint32_t cost;
        int rank;  // 0 = best; the value for the entry's Rank
    };

    Kind kind = Kind::NoFrames;
    // Navigation-bar texts in the order the engine shows them.
    std::vector<std::string> statusTexts;
    // Whether the result line and the details are to be shown (every kind
    // except ShortHold and TooLong).
    bool showsResult = false;
    std::string resultLine;
    std::vector<std::string> details;
    std::vector<RankedPhrase> ranking;
    // The VXM_RESULT value: HYPO_NONE for a short hold, the PhraseId when accepted.
    std::optional<uint32_t> report;
    int frames = 0;  // feature frames searched

    bool accepted() const { return kind == Kind::Accepted; }
    int bestTableIndex() const { return ranking.empty() ? -1 : ranking.front().tableIndex; }
    uint32_t bestCost() const { return ranking.empty() ? 0 : ranking.front().cost; }
};

inline constexpr uint32_t kHypoNone = 0xF0000002;
inline constexpr const char* kStatusShortHold = "RiRuz: <Short Hold>";
inline constexpr const char* kStatusRecognizing = "RiRuz: Recognizing...";
inline constexpr const char* kStatusTooLong = "RiRuz: --------";
inline constexpr const char* kStatusPrefix = "RiRuz: ";
inline constexpr const char* kResultNoFrames = "----------";
inline constexpr const char* kResultRejected = "-----------";

class Recognizer {
public:
    static constexpr int kShortHoldSamples = 16000;
    static constexpr int kMaxSamples = 160000;
    static constexpr int kMinFeatureValues = 36;
    static constexpr size_t kMaxPhrases = PhraseNet::kMaxPhrases;

    // Both model sets stay owned by the caller and must outlive the
    // recognizer. At most kMaxPhrases phrases are searched; any further
    // ones are left out.
    Recognizer(const ModelSet& firstSet, const ModelSet& secondSet, PhraseTranscriberFunction transcriber);

    RecognitionOutcome recognise(std::span<const int16_t> samples, bool holdMode,
                                 std::span<const RecognitionPhrase> phrases, RecognitionMode mode);

    // The parts, for tools that time or inspect them. The net is the last
    // recognition's (kept until the next one, which the decoder relies on).
    FullMFCC& frontEnd() { return frontEnd_; }
    Decoder& decoder() { return decoder_; }
    const PhraseNet* lastNet() const { return net_.get(); }

private:
    const ModelSet& firstSet_;
    const ModelSet& secondSet_;
    PhraseTranscriberFunction transcriber_;
    FullMFCC frontEnd_;
    Decoder decoder_;
    std::unique_ptr<PhraseNet> net_;
};

}  // namespace lexaro::engine
