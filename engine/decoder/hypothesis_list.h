#pragma once
// The decoder's hypothesis lists: one frame's live paths, 8 bytes each
// (cost, chain position, phrase slot), in a fixed block of 20008 entries
// aligned to 64 bytes. Entry 0 is a sentinel whose bytes are all 0xFF; a
// cost of 0xFFFFFFFF marks a removed entry. Each list carries the cost
// threshold below which its entries are extended in the next frame.

#include <cstdint>
#include <memory>

namespace lexaro::engine {

struct Hypothesis {
    uint32_t cost;
    uint16_t state;   // position in the phrase's chain
    uint16_t phrase;  // slot in the PhraseNet
};
static_assert(sizeof(Hypothesis) == 8);

constexpr uint32_t kRemovedCost = 0xFFFFFFFF;
constexpr uint32_t kNoThreshold = 0xFFFFFFFF;

// Costs saturate just below the removed mark.
inline uint32_t addCost(uint32_t a, uint32_t b) {
    uint64_t sum = uint64_t{a} + b;
    return sum >= kRemovedCost ? kRemovedCost - 1 : static_cast<uint32_t>(sum);
}

class HypothesisList {
public:
    static constexpr uint32_t kCapacity = 20008;  // entries, sentinel included
    static constexpr size_t kBytes = kCapacity * sizeof(Hypothesis) + 64;  // room for the alignment

    HypothesisList();

    // Back to the sentinel alone, threshold 0xFFFFFFFF.
    void clear();
    uint32_t size() const { return size_; }  // entries, sentinel included
    bool full() const { return size_ >= kCapacity; }
    Hypothesis* entries() { return entries_; }
    const Hypothesis* entries() const { return entries_; }
    Hypothesis& operator[](uint32_t i) { return entries_[i]; }
    const Hypothesis& operator[](uint32_t i) const { return entries_[i]; }
    // Appends and returns the new entry's index (the caller checks full()).
    uint32_t append(const Hypothesis& h) {
        entries_[size_] = h;
        return size_++;
    }

    uint32_t threshold() const { return threshold_; }
    void setThreshold(uint32_t t) { threshold_ = t; }
    // Entries that are not removed.
    uint32_t liveCount() const;

private:
    std::unique_ptr<uint8_t[]> storage_;
    Hypothesis* entries_ = nullptr;
    uint32_t size_ = 1;
    uint32_t threshold_ = kNoThreshold;
};

// Finds by bisection between the lowest and the highest of `n` costs a
// threshold t such that between `keepLow` and `keepHigh` costs are at or
// below t. When ties make that impossible: the largest t that keeps at most
// `keepHigh`, or the lowest cost if even that keeps more.
uint32_t bisectThreshold(const uint32_t* costs, uint32_t n, uint32_t keepLow, uint32_t keepHigh);

}  // namespace lexaro::engine
