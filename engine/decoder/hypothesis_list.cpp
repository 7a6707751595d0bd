/*
 * Each list's storage is allocated once with 64 spare bytes so entries start on a 64-byte
 * boundary; the all-0xFF sentinel is written once, and clear only resets size and threshold,
 * leaving older entries in place. bisectThreshold narrows a threshold by counting costs at or
 * below each midpoint.
 */
#include "engine/decoder/hypothesis_list.h"

#include <algorithm>
#include <cstring>

namespace lexaro::engine {

HypothesisList::HypothesisList() : storage_(new uint8_t[kBytes]) {
    uintptr_t address = reinterpret_cast<uintptr_t>(storage_.get());
    // Example: address 0x1008 rounds up to 0x1040, 56 bytes in.
    uintptr_t aligned = (address + 63) & ~uintptr_t{63};
    entries_ = reinterpret_cast<Hypothesis*>(storage_.get() + (aligned - address));
    std::memset(&entries_[0], 0xFF, sizeof(Hypothesis));
    clear();
}

void HypothesisList::clear() {
    size_ = 1;
    threshold_ = kNoThreshold;
}

uint32_t HypothesisList::liveCount() const {
    uint32_t live = 0;
    for (uint32_t i = 1; i < size_; ++i) live += entries_[i].cost != kRemovedCost;
    return live;
}

namespace {

uint32_t countAtOrBelow(const uint32_t* costs, uint32_t n, uint64_t threshold) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) count += costs[i] <= threshold;
    return count;
}

}  // namespace

uint32_t bisectThreshold(const uint32_t* costs, uint32_t n, uint32_t keepLow, uint32_t keepHigh) {
    if (n == 0) return 0;
    const auto [lowest, highest] = std::minmax_element(costs, costs + n);
    // Invariants: at most keepHigh at or below `low`, more than keepHigh at
    // or below `high`.
    int64_t low = int64_t{*lowest} - 1;
    int64_t high = *highest;
    if (countAtOrBelow(costs, n, static_cast<uint64_t>(high)) <= keepHigh) return *highest;
    while (high - low > 1) {
        const int64_t middle = low + (high - low) / 2;
        const uint32_t kept = countAtOrBelow(costs, n, static_cast<uint64_t>(middle));
        if (kept > keepHigh) {
            high = middle;
        } else {
            low = middle;
            if (kept >= keepLow) break;
        }
    }
    // Costs 5, 5, 5 with keepHigh 2: the loop never runs and 5 is returned, keeping all three.
    return low < *lowest ? *lowest : static_cast<uint32_t>(low);
}

}  // namespace lexaro::engine
