/*
 * Holds the phrases to search, each wrapped in the pause unit at both ends, and turns them into
 * model-state chains for one ModelSet. add stores a phrase and marks the net unexpanded, so expand
 * must run again before a search. expand lists each searchable phrase's states, gives it a
 * contiguous run of net-state keys from firstNetState, sets lastState and endThreshold, and sizes
 * the per-state and per-phrase arrays the decoder reuses.
 */
#include "engine/decoder/phrase_net.h"

#include <algorithm>

#include "engine/frontend/fatal_report.h"
#include "engine/models/model_set.h"

namespace lexaro::engine {

PhraseNet::PhraseNet(int capacity, uint16_t pauseUnit)
    : capacity_(std::clamp(capacity, 0, static_cast<int>(kMaxPhrases))), pauseUnit_(pauseUnit) {
    phrases_.reserve(capacity_);
}

bool PhraseNet::add(int tableIndex, const uint16_t* units, int count, std::string_view text, bool searchable) {
    // A count of 0 still gives a phrase: the two pauses.
    if (size() >= capacity_ || count < 0 || (count > 0 && units == nullptr)) return false;
    NetPhrase p;
    p.text.assign(text);
    p.tableIndex = tableIndex;
    p.searchable = searchable;
    p.units.reserve(static_cast<size_t>(count) + 2);
    p.units.push_back(pauseUnit_);
    p.units.insert(p.units.end(), units, units + count);
    p.units.push_back(pauseUnit_);
    phrases_.push_back(std::move(p));
    expandedWith_ = nullptr;
    return true;
}

void PhraseNet::expand(const ModelSet& models) {
    if (expandedWith_ == &models) return;
    const ModelSet::Unit* pause = models.unit(pauseUnit_);
    bool anySearchable = std::any_of(phrases_.begin(), phrases_.end(), [](const NetPhrase& p) { return p.searchable; });
    // The pause unit must exist only when some phrase is searchable.
    if (anySearchable && !pause) fatalReport("Allophone %d in pause was not found", pauseUnit_);
    pauseStates_ = pause ? pause->stateCount : 0;

    uint32_t total = 0;
    for (NetPhrase& p : phrases_) {
        p.states.clear();
        p.firstNetState = total;
        if (!p.searchable) {
            // Unsearchable phrases take no keys; their firstNetState equals the next phrase's.
            p.lastState = -1;
            p.endThreshold = 0;
            continue;
        }
        for (uint16_t unit : p.units) {
            if (models.expandUnit(unit, p.states)) continue;
            if (unit == pauseUnit_) fatalReport("Allophone %d in pause was not found", unit);
            fatalReport("Allophone %d in words %d was not found", unit, p.tableIndex);
        }
        if (p.states.size() > 0xFFFF) {  // positions are 16-bit: such a phrase cannot be searched
            p.searchable = false;
            p.states.clear();
            p.lastState = -1;
            continue;
        }
        const int count = static_cast<int>(p.states.size());
        p.lastState = count - 1;
        // Example: 40 states with a 3-state pause give 40*85/100 - 3 = 31.
        p.endThreshold = std::max(0, count * 85 / 100 - pauseStates_);
        total += static_cast<uint32_t>(count);
    }
    totalStates_ = total;
    entryOf_.assign(total, 0);
    stampOf_.assign(total, 0);
    // One element per phrase plus one, for the end of prune's prefix sum.
    perPhrase_.assign(phrases_.size() + 1, 0);
    expandedWith_ = &models;
}

std::unique_ptr<PhraseNet> NetCreate(int capacity, uint16_t pauseUnit) {
    return std::make_unique<PhraseNet>(capacity, pauseUnit);
}

bool NetAddPhrase(PhraseNet& net, int index, const uint16_t* units, int count, std::string_view text) {
    return net.add(index, units, count, text);
}

}  // namespace lexaro::engine
