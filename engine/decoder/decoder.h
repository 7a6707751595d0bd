#pragma once
// Decoder: the whole-phrase Viterbi search over a PhraseNet.
//
// Per frame every live hypothesis (cost, chain position, phrase) either
// stays in its state (stay cost) or moves on to the next (leave cost), and
// pays the acoustic cost of the state it lands in; hypotheses that meet in
// one position of one phrase keep the cheaper. At the first frame each
// phrase starts in its first state and, after its leading pause, in the
// first state of its words (speech frames come without their quiet lead-in).
//
// A hypothesis is too far behind, and is dropped, when it could not reach
// its phrase's end threshold even by moving one state per remaining frame:
// (end threshold - position) > (frames after this one). Such a hypothesis
// can never count in the ranking; every one that still can is kept.
//
// Pruning (only when a frame's list holds more than 10000 hypotheses):
// every phrase with more than 50 keeps 45 to 50 (a threshold found by
// bisection; with exactly 51 the costliest goes), then, if more than 10001
// remain, a list threshold found by bisection keeps 9000 to 10000 for
// extension in the next frame.
//
// Ranking: the final list's hypotheses, cheapest first (earlier on equal
// cost), each phrase once, counting only hypotheses at or past the
// phrase's end threshold; at most 3000 results.
//
// Memory: the workspace (1248040 bytes: feature buffer, result list,
// per-state acoustic cost cache) and the hypothesis lists are allocated once,
// when the decoder is made; a model set with more states than the cache
// holds grows the cache once. A recognition allocates only its PhraseNet.
// The workspace is not cleared beyond what a search uses (the cache
// entries of the attached model set's states), so its unused pages take no
// memory.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/decoder/hypothesis_list.h"
#include "engine/decoder/phrase_net.h"
#include "engine/models/gaussian_distance.h"

namespace lexaro::engine {

class ModelSet;

struct DecoderResult {
    int32_t phrase;  // slot in the PhraseNet, -1 when not filled
    uint32_t cost;   // 0 when not filled
};

class Decoder {
public:
    static constexpr size_t kWorkspaceBytes = 1248040;
    static constexpr int kValuesPerFrame = 39;
    static constexpr int kFeatureFrames = 2100;
    static constexpr int kResultCapacity = 3000;
    static constexpr uint32_t kPruneAbove = 10000;
    static constexpr uint32_t kListKeepLow = 9000;
    static constexpr uint32_t kListKeepHigh = 10000;
    static constexpr uint32_t kPhrasePruneAbove = 50;
    static constexpr uint32_t kPhraseKeepLow = 45;
    static constexpr uint32_t kPhraseKeepHigh = 50;

    Decoder();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Attaches a net and a model set and expands the net for the set (once
    // per set). Both must stay alive while the decoder runs on them.
    void setModels(PhraseNet& net, const ModelSet& models);
    // Empties both hypothesis lists and the acoustic cost cache.
    void reset();
    // Searches `valueCount / 39` frames (at most 2100) and fills the results.
    void run(const int16_t* features, int valueCount);

    // Room for the front end to write an utterance's frames into.
    int16_t* featureBuffer() { return features_; }
    static constexpr int featureCapacityValues() { return kFeatureFrames * kValuesPerFrame; }

    // All 3000 positions, best first; unfilled ones hold (-1, 0).
    std::span<const DecoderResult> results() const { return {results_, kResultCapacity}; }
    int resultCount() const { return resultCount_; }

    struct Statistics {
        int frames = 0;
        uint32_t largestList = 0;   // entries built in one frame, before pruning
        uint32_t prunedFrames = 0;  // frames whose list was pruned
        uint64_t extended = 0;      // hypotheses extended over the run
    };
    const Statistics& statistics() const { return statistics_; }

private:
    void seed();
    void extend();
    // The search's innermost steps, inlined into it; a state's cost is
    // computed once a frame (scoreState) and cached.
    [[gnu::always_inline]] inline void insert(const NetPhrase& phrase, uint16_t slot, int position, uint32_t cost);
    [[gnu::always_inline]] inline uint32_t acoustic(uint16_t state);
    [[gnu::noinline]] uint32_t scoreState(uint16_t state);
    void prune();
    void rank();

    // The fixed workspace and what is carved out of it.
    std::unique_ptr<uint8_t[]> workspace_;
    int16_t* features_ = nullptr;
    DecoderResult* results_ = nullptr;
    uint32_t* cachedCost_ = nullptr;
    uint32_t* cachedStamp_ = nullptr;
    uint32_t cacheCapacity_ = 0;
    uint32_t cacheInUse_ = 0;  // states of the attached model set
    std::vector<uint32_t> grownCache_;

    HypothesisList lists_[2];
    HypothesisList* current_ = &lists_[0];
    HypothesisList* next_ = &lists_[1];
    std::unique_ptr<uint32_t[]> scratch_;   // costs or indices, one per list entry
    std::unique_ptr<uint32_t[]> scratch2_;

    PhraseNet* net_ = nullptr;
    const ModelSet* models_ = nullptr;
    uint32_t stamp_ = 0;           // increases with every frame searched
    int framesLeft_ = 0;           // frames after the one being searched
    int frameGaussian_ = -1;       // tied Gaussians: the frame's choice
    ScoringFrame scoringFrame_;    // the frame being searched, ready for scoring
    uint32_t extendedThisFrame_ = 0;
    int resultCount_ = 0;
    Statistics statistics_;
};

// The engine's names for the decoder's steps.
void DecoderSetModels(Decoder& decoder, PhraseNet& net, const ModelSet& models);
void DecoderReset(Decoder& decoder);
void DecoderRun(Decoder& decoder, const int16_t* features, int valueCount);

}  // namespace lexaro::engine
