/*
 * Aligns feature frames to a left-to-right chain of HMM states with a Viterbi pass. The chain is
 * built from a pause, the units and another pause. Emission scores are computed once per distinct
 * state, and the path may start after the leading pause states or end before the trailing ones,
 * which are `edgeStates` long. `uniformChainPositions` gives an even split of frames over the same
 * chain layout.
 */
#include "tools/amtrain/forced_alignment.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace lexaro::amtrain {

// The chain lists each unit's state indices in order, with the pause unit's states at both ends.
std::vector<int> phraseChain(const HmmSet& models, uint16_t pauseUnit, const std::vector<uint16_t>& units) {
    std::vector<int> chain;
    auto append = [&](uint16_t code) {
        for (int s : models.unitStates(code)) chain.push_back(s);
    };
    append(pauseUnit);
    for (uint16_t u : units) append(u);
    append(pauseUnit);
    return chain;
}

Alignment alignFrames(const HmmSet& models, const std::vector<int>& chain, int edgeStates, const int16_t* frames,
                      int frameCount) {
    Alignment result;
    const int S = static_cast<int>(chain.size());
    const int T = frameCount;
    // Every inner state needs at least one frame and only the edge pauses may be skipped, so too
    // few frames (or an empty chain) return the default `Alignment`.
    if (S == 0 || T < S - 2 * edgeStates) return result;

    std::vector<ScoringFrame> scoring(T);
    for (int t = 0; t < T; ++t) toScoringFrame(frames + static_cast<size_t>(t) * kFeatureDimension, scoring[t]);
    // Emission scores of each distinct state, once per frame.
    std::unordered_map<int, std::vector<double>> emission;
    for (int s : chain) {
        // `try_emplace` reports whether the state is new, so a state repeated in the chain is
        // scored only once.
        auto [it, fresh] = emission.try_emplace(s);
        if (!fresh) continue;
        it->second.resize(T);
        for (int t = 0; t < T; ++t)
            it->second[t] = models.bestLogLikelihood(s, scoring[t]);
    }
    std::vector<const std::vector<double>*> em(S);
    std::vector<double> stay(S), leave(S);
    for (int p = 0; p < S; ++p) {
        em[p] = &emission[chain[p]];
        // Clamping the self-loop probability keeps both logarithms finite.
        double a = std::clamp(models.state(chain[p]).selfLoop, 1e-4, 1 - 1e-4);
        stay[p] = std::log(a);
        leave[p] = std::log(1 - a);
    }

    const double kNone = -INFINITY;
    std::vector<double> score(S, kNone), next(S, kNone);
    std::vector<uint8_t> moved(static_cast<size_t>(T) * S, 0);  // 1: came from p - 1
    // There are two start states: position 0, which begins in the leading pause, and position
    // `edgeStates`, which skips it.
    score[0] = (*em[0])[0];
    if (edgeStates < S) score[edgeStates] = (*em[edgeStates])[0];
    for (int t = 1; t < T; ++t) {
        for (int p = 0; p < S; ++p) {
            double fromStay = score[p] == kNone ? kNone : score[p] + stay[p];
            // Each step either stays in a state or advances one position. No state can be skipped
            // after the first frame.
            double fromPrev = p > 0 && score[p - 1] != kNone ? score[p - 1] + leave[p - 1] : kNone;
            if (fromStay == kNone && fromPrev == kNone) {
                next[p] = kNone;
                continue;
            }
            // On a tie the path stays in its state.
            bool prev = fromPrev > fromStay;
            moved[static_cast<size_t>(t) * S + p] = prev ? 1 : 0;
            next[p] = (prev ? fromPrev : fromStay) + (*em[p])[t];
        }
        score.swap(next);
    }
    int end = S - 1;
    const int shortEnd = S - 1 - edgeStates;
    // The path may end in the last state or just before the trailing pause, and the higher score
    // wins.
    if (shortEnd >= 0 && score[shortEnd] > score[end]) end = shortEnd;
    if (score[end] == kNone) return result;

    result.chainPosition.resize(T);
    int p = end;
    for (int t = T - 1; t >= 0; --t) {
        result.chainPosition[t] = p;
        // Backtracking follows `moved` one frame at a time, stepping back a position wherever the
        // path had advanced.
        if (t > 0 && moved[static_cast<size_t>(t) * S + p]) --p;
    }
    // The path must have begun in a start state.
    if (p != 0 && p != edgeStates) return Alignment{};
    result.ok = true;
    result.logLikelihood = score[end];
    return result;
}

// The first `edgeStates` frames get one leading pause state each, the last ones get the trailing
// states, and the frames in between are spread evenly over the inner states. For a chain of 9 with
// 3 edge states and 12 frames, this gives 0,1,2,3,3,4,4,5,5,6,7,8.
std::vector<int> uniformChainPositions(int chainLength, int edgeStates, int frameCount) {
    std::vector<int> positions(frameCount);
    const int inner = chainLength - 2 * edgeStates;
    const int innerFrames = frameCount - 2 * edgeStates;
    int t = 0;
    for (int p = 0; p < edgeStates && t < frameCount; ++p) positions[t++] = p;
    for (int k = 0; k < innerFrames && t < frameCount; ++k)
        positions[t++] = edgeStates + static_cast<int>(static_cast<int64_t>(k) * inner / std::max(1, innerFrames));
    for (int p = chainLength - edgeStates; p < chainLength && t < frameCount; ++p) positions[t++] = p;
    return positions;
}

}  // namespace lexaro::amtrain
