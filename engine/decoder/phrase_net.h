#pragma once
// PhraseNet: the decoder's lexicon for one recognition. Every phrase of the
// client's list is a left-to-right chain: the pause unit, the phrase's
// units, the pause unit again; once a model set is attached, each unit is
// replaced by its model's states.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lexaro::engine {

class ModelSet;

// The unit that models silence around every phrase.
constexpr uint16_t kPhrasePauseUnit = 79;

struct NetPhrase {
    std::string text;            // 8-bit copy
    int tableIndex = 0;          // index in the client's phrase table
    std::vector<uint16_t> units; // pause, the phrase's units, pause
    // A phrase that only keeps its place in the list (its words could not
    // be transcribed) is never expanded or searched, so it cannot win.
    bool searchable = true;

    // After expansion:
    std::vector<uint16_t> states;  // model state of each chain position
    int lastState = -1;            // index of the chain's last position
    int endThreshold = 0;          // positions from here on count in the ranking
    uint32_t firstNetState = 0;    // first position in the net-wide numbering
};

class PhraseNet {
public:
    // Hypotheses name their phrase in 16 bits.
    static constexpr size_t kMaxPhrases = 65535;

    // Room for `capacity` phrases (at most kMaxPhrases).
    PhraseNet(int capacity, uint16_t pauseUnit);

    int capacity() const { return capacity_; }
    int size() const { return static_cast<int>(phrases_.size()); }
    uint16_t pauseUnit() const { return pauseUnit_; }
    const NetPhrase& phrase(int slot) const { return phrases_[slot]; }

    // Appends a phrase (the pause unit is added at both ends); false when
    // the net is full or `count` is negative.
    bool add(int tableIndex, const uint16_t* units, int count, std::string_view text, bool searchable = true);

    // Replaces every unit of every searchable phrase by its model's states
    // (once per model set). A unit without a model is the engine's fatal
    // error "Allophone %d in words %d was not found" (the phrase's table
    // index) or "Allophone %d in pause was not found".
    void expand(const ModelSet& models);
    bool expanded() const { return expandedWith_ != nullptr; }
    const ModelSet* expandedWith() const { return expandedWith_; }
    int pauseStateCount() const { return pauseStates_; }
    // Chain positions of all phrases together.
    uint32_t totalStates() const { return totalStates_; }

    // Bookkeeping of one search, sized at expansion: for every chain
    // position, the list entry that holds it in the frame being built
    // (valid when its stamp is that frame's); per phrase, a counter.
    std::vector<uint32_t>& entryOf() { return entryOf_; }
    std::vector<uint32_t>& stampOf() { return stampOf_; }
    std::vector<uint32_t>& perPhrase() { return perPhrase_; }

private:
    int capacity_;
    uint16_t pauseUnit_;
    std::vector<NetPhrase> phrases_;
    const ModelSet* expandedWith_ = nullptr;
    int pauseStates_ = 0;
    uint32_t totalStates_ = 0;
    std::vector<uint32_t> entryOf_, stampOf_, perPhrase_;
};

// The engine's names for building a net.
std::unique_ptr<PhraseNet> NetCreate(int capacity, uint16_t pauseUnit = kPhrasePauseUnit);
bool NetAddPhrase(PhraseNet& net, int index, const uint16_t* units, int count, std::string_view text);

}  // namespace lexaro::engine
