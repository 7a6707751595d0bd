#pragma once
// Whether the best phrase of a ranking is reported. With s1, s2 the costs
// of the first two results, n the number of phrases in the client's list
// and s_last the cost at result position n - 1 (0 when not filled):
// accepted when |s1 - s2| > 200 and (|s1 - s_last| > 599 or n < 3): two
// phrases 200 apart or closer are too close to tell. In the ranked mode the
// best phrase is always reported, provided there is one.

#include <span>

#include "engine/decoder/decoder.h"

namespace lexaro::engine {

constexpr int64_t kAcceptMargin = 200;
constexpr int64_t kAcceptSpread = 599;

bool acceptBest(std::span<const DecoderResult> results, int phraseCount, bool rankedMode);

}  // namespace lexaro::engine
