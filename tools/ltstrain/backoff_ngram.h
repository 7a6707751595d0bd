#pragma once
// An interpolated, modified Kneser-Ney n-gram model over token sequences,
// pruned by count and turned into the backoff automaton that LtsModel
// stores (nodes are contexts, arcs are n-grams).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/dictionary/lts_model.h"

namespace lexaro::ltstrain {

struct NgramOptions {
    uint32_t order = 7;  // 1..8
    // Per order (index 0 = unigrams): n-grams seen fewer times are dropped
    // from the model (their probability then comes from the backoff). A
    // missing entry means 1 (keep all); each order keeps at least the
    // cut-off of the order below it.
    std::vector<uint32_t> minCounts;
};

// Fills model->order, nodes, arcStart, arcs and startNode. The sequences
// hold graphone tokens (>= 2); the start and end tokens are added here.
// tokenCount is the number of tokens including the two markers.
bool buildBackoffNgram(const std::vector<std::vector<uint16_t>>& sequences, size_t tokenCount,
                       const NgramOptions& options, engine::LtsModel* model, std::string* error);

}  // namespace lexaro::ltstrain
