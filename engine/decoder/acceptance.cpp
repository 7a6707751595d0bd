/*
 * Decides whether the top phrase is reported, from its cost gap to the second and to position n -
 * 1.
 */
#include "engine/decoder/acceptance.h"

#include <cstdlib>

namespace lexaro::engine {

bool acceptBest(std::span<const DecoderResult> results, int phraseCount, bool rankedMode) {
    if (results.empty() || results[0].phrase < 0) return false;  // nothing ranked: nothing to report
    if (rankedMode) return true;
    auto costAt = [&](int i) -> int64_t {
        return i >= 0 && static_cast<size_t>(i) < results.size() ? results[i].cost : 0;
    };
    const int64_t s1 = costAt(0);
    const int64_t s2 = costAt(1);
    // Outside the results costAt gives 0, so phraseCount 0 reads index -1 as 0.
    const int64_t last = costAt(phraseCount - 1);
    return std::llabs(s1 - s2) > kAcceptMargin && (std::llabs(s1 - last) > kAcceptSpread || phraseCount < 3);
}

}  // namespace lexaro::engine
