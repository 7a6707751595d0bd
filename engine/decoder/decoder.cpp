/*
 * Runs the frame-by-frame search for one utterance over a PhraseNet expanded for the attached
 * ModelSet. run searches nothing until setModels has attached a net and a set; setModels also
 * expands the net and clears the cache stamps of the set's states. Each frame, run raises stamp_,
 * seeds (frame 0) or extends the current list into the next, prunes the next list when it is
 * large, and swaps the two; rank then turns the final list into results. stamp_ marks both the
 * net's per-state stamps, which merge hypotheses meeting in one state, and the cache, which scores
 * each state once a frame.
 */
#include "engine/decoder/decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/models/model_set.h"

namespace lexaro::engine {

namespace {

constexpr size_t kFeatureBytes = Decoder::kFeatureFrames * Decoder::kValuesPerFrame * sizeof(int16_t);  // 163800
constexpr size_t kResultBytes = Decoder::kResultCapacity * sizeof(DecoderResult);                      // 24000
constexpr size_t kCacheBytes = Decoder::kWorkspaceBytes - kFeatureBytes - kResultBytes;
// Each cached state takes a cost word and a stamp word: 1248040 - 163800 - 24000 = 1060240 bytes
// hold 132530 states.
constexpr uint32_t kCacheCapacity = kCacheBytes / (2 * sizeof(uint32_t));  // states

static_assert(sizeof(DecoderResult) == 8);
static_assert(kFeatureBytes % 8 == 0 && kResultBytes % 8 == 0);

}  // namespace

Decoder::Decoder()
    : workspace_(new uint8_t[kWorkspaceBytes]),
      scratch_(new uint32_t[HypothesisList::kCapacity]),
      scratch2_(new uint32_t[HypothesisList::kCapacity]) {
    features_ = reinterpret_cast<int16_t*>(workspace_.get());
    results_ = reinterpret_cast<DecoderResult*>(workspace_.get() + kFeatureBytes);
    cachedCost_ = reinterpret_cast<uint32_t*>(workspace_.get() + kFeatureBytes + kResultBytes);
    cachedStamp_ = cachedCost_ + kCacheCapacity;
    cacheCapacity_ = kCacheCapacity;
    // The feature buffer and the cache are left as they come: a page the
    // search never uses then takes no memory. The front end writes the
    // features before they are read, and the cache entries of a model set's
    // states are cleared when the set is attached.
    for (int i = 0; i < kResultCapacity; ++i) results_[i] = {-1, 0};
}

Decoder::~Decoder() = default;

void Decoder::setModels(PhraseNet& net, const ModelSet& models) {
    net.expand(models);
    net_ = &net;
    models_ = &models;
    const uint32_t states = static_cast<uint32_t>(models.stateCount());
    // A larger set moves the cache to grownCache_ for good: a set of 200000 states makes 400000
    // words, and later smaller sets reuse them.
    if (states > cacheCapacity_) {
        grownCache_.assign(2 * static_cast<size_t>(states), 0);
        cachedCost_ = grownCache_.data();
        cachedStamp_ = cachedCost_ + states;
        cacheCapacity_ = states;
    }
    cacheInUse_ = states;
    // Stamps left from an earlier set, or from memory never written, could equal a later stamp_
    // and return a stale cost.
    std::memset(cachedStamp_, 0, sizeof(uint32_t) * cacheInUse_);
}

void Decoder::reset() {
    lists_[0].clear();
    lists_[1].clear();
    current_ = &lists_[0];
    next_ = &lists_[1];
    std::memset(cachedStamp_, 0, sizeof(uint32_t) * cacheInUse_);
}

void Decoder::run(const int16_t* features, int valueCount) {
    // Results are cleared first, so an early return leaves every position (-1, 0) and resultCount
    // 0.
    for (int i = 0; i < kResultCapacity; ++i) results_[i] = {-1, 0};
    resultCount_ = 0;
    statistics_ = Statistics{};
    current_->clear();
    next_->clear();
    // A net changed by add after setModels no longer records this set as expanded, and nothing is
    // searched.
    if (!net_ || !models_ || !features || net_->expandedWith() != models_) return;
    // Values past the last whole frame are ignored: 100 values make 2 frames; a negative count
    // makes none.
    const int frames = std::clamp(valueCount / kValuesPerFrame, 0, kFeatureFrames);
    statistics_.frames = frames;
    for (int t = 0; t < frames; ++t) {
        if (stamp_ == UINT32_MAX) {  // never in practice; keeps the stamps unique
            std::fill(net_->stampOf().begin(), net_->stampOf().end(), 0);
            std::memset(cachedStamp_, 0, sizeof(uint32_t) * cacheInUse_);
            stamp_ = 0;
        }
        ++stamp_;
        framesLeft_ = frames - 1 - t;
        frameGaussian_ = -1;
        extendedThisFrame_ = 0;
        // After the swap this list still holds the frame before last.
        next_->clear();
        const int16_t* frame = features + static_cast<size_t>(t) * kValuesPerFrame;
        models_->prepareFrame(frame, scoringFrame_);
        if (t == 0) seed();
        else extend();
        statistics_.largestList = std::max(statistics_.largestList, next_->size() - 1);
        if (next_->size() - 1 > kPruneAbove) prune();
        // The pruned list, with any threshold prune set, becomes the one extended next frame;
        // after the last frame it is the one ranked.
        std::swap(current_, next_);
    }
    if (frames > 0) rank();
}

void Decoder::seed() {
    for (int slot = 0; slot < net_->size(); ++slot) {
        const NetPhrase& p = net_->phrase(slot);
        if (!p.searchable || p.states.empty()) continue;
        insert(p, static_cast<uint16_t>(slot), 0, 0);
        const int afterPause = net_->pauseStateCount();
        // A phrase whose first unit is the pause also starts at its first word state, if the pause
        // leaves at least one state after it.
        if (!p.units.empty() && p.units.front() == net_->pauseUnit() && afterPause > 0 && afterPause <= p.lastState)
            insert(p, static_cast<uint16_t>(slot), afterPause, 0);
    }
}

void Decoder::extend() {
    const uint32_t threshold = current_->threshold();
    const uint32_t size = current_->size();
    for (uint32_t i = 1; i < size; ++i) {
        const Hypothesis h = (*current_)[i];
        // A removed entry's cost equals the default threshold, so it is skipped even where no
        // threshold was set.
        if (h.cost >= threshold || h.cost == kRemovedCost) continue;
        // Only ties at a pruning threshold could let more through; the
        // next list must keep room for two successors of each.
        if (++extendedThisFrame_ > kListKeepHigh + 1) break;
        ++statistics_.extended;
        const NetPhrase& p = net_->phrase(h.phrase);
        const uint16_t state = p.states[h.state];
        // With at most 10001 extended, the two inserts add at most 20002 entries, inside the 20007
        // after the sentinel.
        insert(p, h.phrase, h.state, addCost(h.cost, static_cast<uint32_t>(models_->stayCost(state))));
        if (h.state < p.lastState)
            insert(p, h.phrase, h.state + 1, addCost(h.cost, static_cast<uint32_t>(models_->leaveCost(state))));
    }
}

void Decoder::insert(const NetPhrase& phrase, uint16_t slot, int position, uint32_t cost) {
    // Example: end threshold 20, position 5 and 10 frames left: 15 > 10, so it is dropped.
    if (phrase.endThreshold - position > framesLeft_) return;  // too far behind
    cost = addCost(cost, acoustic(phrase.states[position]));
    const uint32_t key = phrase.firstNetState + static_cast<uint32_t>(position);
    std::vector<uint32_t>& stampOf = net_->stampOf();
    std::vector<uint32_t>& entryOf = net_->entryOf();
    // A stamp equal to this frame's means the state already has an entry in the next list; the
    // cheaper cost wins.
    if (stampOf[key] == stamp_) {
        Hypothesis& existing = (*next_)[entryOf[key]];
        if (cost < existing.cost) existing.cost = cost;
        return;
    }
    if (next_->full()) return;
    stampOf[key] = stamp_;
    entryOf[key] = next_->append({cost, static_cast<uint16_t>(position), slot});
}

uint32_t Decoder::acoustic(uint16_t state) {
    if (cachedStamp_[state] == stamp_) return cachedCost_[state];
    return scoreState(state);
}

uint32_t Decoder::scoreState(uint16_t state) {
    int32_t cost;
    if (models_->tiedGaussians()) {
        if (frameGaussian_ < 0) frameGaussian_ = models_->chooseGaussian(scoringFrame_);
        cost = models_->tiedStateCost(state, frameGaussian_);
    } else {
        cost = models_->mixtureStateCost(state, scoringFrame_);
    }
    cachedStamp_[state] = stamp_;
    cachedCost_[state] = static_cast<uint32_t>(std::clamp(cost, 0, kStateCostCap));
    return cachedCost_[state];
}

void Decoder::prune() {
    ++statistics_.prunedFrames;
    HypothesisList& list = *next_;
    const uint32_t size = list.size();
    std::vector<uint32_t>& bounds = net_->perPhrase();  // one per phrase, plus one
    // perPhrase is shared with rank's per-phrase flags, so it is zeroed first.
    std::fill(bounds.begin(), bounds.end(), 0);

    // Group the entries by phrase: bounds[p] ends up as the end of phrase
    // p's range in scratch_ (and the start of phrase p + 1's).
    for (uint32_t i = 1; i < size; ++i) ++bounds[list[i].phrase];
    bool crowded = false;
    uint32_t running = 0;
    // Exclusive prefix sum: counts 3, 0, 2 become starts 0, 3, 3, and the extra element becomes
    // the total 5.
    for (uint32_t& b : bounds) {
        crowded = crowded || b > kPhrasePruneAbove;
        const uint32_t count = b;
        b = running;
        running += count;
    }
    if (crowded) {
        for (uint32_t i = 1; i < size; ++i) scratch_[bounds[list[i].phrase]++] = i;
        uint32_t start = 0;
        for (size_t p = 0; p + 1 < bounds.size(); ++p) {
            const uint32_t end = bounds[p];
            const uint32_t count = end - start;
            const uint32_t* members = &scratch_[start];
            // Exactly 51: one pass marks the costliest removed; among equal costs the later entry
            // goes.
            if (count == kPhrasePruneAbove + 1) {
                uint32_t costliest = members[0];
                for (uint32_t k = 1; k < count; ++k)
                    if (list[members[k]].cost >= list[costliest].cost) costliest = members[k];
                list[costliest].cost = kRemovedCost;
            } else if (count > kPhrasePruneAbove) {
                for (uint32_t k = 0; k < count; ++k) scratch2_[k] = list[members[k]].cost;
                const uint32_t keep = bisectThreshold(scratch2_.get(), count, kPhraseKeepLow, kPhraseKeepHigh);
                // Entries costlier than the threshold are marked removed but stay in the list;
                // extend and rank skip them.
                for (uint32_t k = 0; k < count; ++k)
                    if (list[members[k]].cost > keep) list[members[k]].cost = kRemovedCost;
            }
            start = end;
        }
    }

    uint32_t live = 0;
    for (uint32_t i = 1; i < size; ++i)
        if (list[i].cost != kRemovedCost) scratch2_[live++] = list[i].cost;
    if (live > kListKeepHigh + 1) {
        const uint32_t keep = bisectThreshold(scratch2_.get(), live, kListKeepLow, kListKeepHigh);
        // A keep of 5000 sets 5001, so entries costing exactly 5000 are still extended.
        list.setThreshold(keep + 1);  // extended: costs below the threshold
    }
}

void Decoder::rank() {
    const HypothesisList& list = *current_;
    uint32_t n = 0;
    for (uint32_t i = 1; i < list.size(); ++i)
        if (list[i].cost != kRemovedCost) scratch_[n++] = i;
    std::sort(scratch_.get(), scratch_.get() + n, [&](uint32_t a, uint32_t b) {
        return list[a].cost != list[b].cost ? list[a].cost < list[b].cost : a < b;
    });
    std::vector<uint32_t>& ranked = net_->perPhrase();
    std::fill(ranked.begin(), ranked.end(), 0);
    for (uint32_t k = 0; k < n && resultCount_ < kResultCapacity; ++k) {
        const Hypothesis& h = list[scratch_[k]];
        const NetPhrase& p = net_->phrase(h.phrase);
        // Only positions at or past the end threshold count, and only each phrase's first,
        // cheapest one.
        if (h.state < p.endThreshold || ranked[h.phrase]) continue;
        ranked[h.phrase] = 1;
        results_[resultCount_++] = {h.phrase, h.cost};
    }
}

void DecoderSetModels(Decoder& decoder, PhraseNet& net, const ModelSet& models) { decoder.setModels(net, models); }
void DecoderReset(Decoder& decoder) { decoder.reset(); }
void DecoderRun(Decoder& decoder, const int16_t* features, int valueCount) { decoder.run(features, valueCount); }

}  // namespace lexaro::engine
