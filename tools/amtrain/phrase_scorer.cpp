/*
 * Chooses which of several candidate phrases an utterance best matches, using the engine's integer
 * costs, where lower is better. Each phrase becomes the chain pause + units + pause, and a Viterbi
 * pass over it lets each state either stay or move to the next. The phrase's cost is the cheapest
 * score among the chain's last positions. Per-frame state costs are cached across phrases, because
 * phrases share states. Finally, the phrases are ranked and the winner is accepted only if it
 * beats the runner-up and the last-ranked phrase by fixed margins.
 */
#include "tools/amtrain/phrase_scorer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

namespace lexaro::amtrain {

namespace {

constexpr int kDimension = 39;

}  // namespace

PhraseDecision decidePhrase(const engine::ModelSet& models, uint16_t pauseUnit,
                            const std::vector<std::vector<uint16_t>>& phrases, const int16_t* frames, int frameCount) {
    PhraseDecision decision;
    decision.costs.assign(phrases.size(), INT64_MAX);
    // With no frames, no phrase can reach an end: every cost stays INT64_MAX and best stays -1.
    if (frameCount <= 0) return decision;
    std::vector<uint16_t> pauseStates;
    models.expandUnit(pauseUnit, pauseStates);
    // The number of pause states is used twice below. It is the chain position of the first word
    // state, and it shifts the window of allowed end positions.
    const int pauseCount = static_cast<int>(pauseStates.size());

    // Acoustic costs per (state, frame), computed on demand.
    std::unordered_map<int, std::vector<int32_t>> acoustic;
    // With tied Gaussians, each frame's Gaussian is chosen once here, and every state's cost for
    // that frame is then a lookup on that choice.
    std::vector<int> chosen;
    if (models.tiedGaussians()) {
        chosen.resize(frameCount);
        for (int t = 0; t < frameCount; ++t) chosen[t] = models.chooseGaussian(frames + static_cast<size_t>(t) * kDimension);
    }
    auto costOf = [&](int state) -> const std::vector<int32_t>& {
        auto [it, fresh] = acoustic.try_emplace(state);
        if (fresh) {
            it->second.resize(frameCount);
            for (int t = 0; t < frameCount; ++t)
                it->second[t] = models.tiedGaussians()
                                    ? models.tiedStateCost(state, chosen[t])
                                    : models.mixtureStateCost(state, frames + static_cast<size_t>(t) * kDimension);
        }
        return it->second;
    };

    for (size_t k = 0; k < phrases.size(); ++k) {
        std::vector<uint16_t> chain;
        bool complete = models.expandUnit(pauseUnit, chain);
        for (uint16_t u : phrases[k]) complete = complete && models.expandUnit(u, chain);
        complete = complete && models.expandUnit(pauseUnit, chain);
        // A phrase with a unit that the models cannot expand is skipped, and its cost stays
        // INT64_MAX.
        if (!complete) continue;
        const int S = static_cast<int>(chain.size());
        std::vector<const std::vector<int32_t>*> cost(S);
        for (int p = 0; p < S; ++p) cost[p] = &costOf(chain[p]);
        const int64_t kNone = INT64_MAX;
        std::vector<int64_t> score(S, kNone), next(S, kNone);
        // The first frame may start in the leading pause (position 0) or skip it and start on the
        // first word state (position pauseCount).
        score[0] = (*cost[0])[0];
        if (pauseCount < S) score[pauseCount] = (*cost[pauseCount])[0];
        for (int t = 1; t < frameCount; ++t) {
            for (int p = 0; p < S; ++p) {
                int64_t best = kNone;
                // kNone marks an unreachable position. It is checked before adding, so INT64_MAX
                // never overflows.
                if (score[p] != kNone) best = score[p] + models.stayCost(chain[p]);
                // A state is reached only by staying in it or by leaving the state just before it,
                // each with that state's own stay or leave cost.
                if (p > 0 && score[p - 1] != kNone) best = std::min(best, score[p - 1] + models.leaveCost(chain[p - 1]));
                next[p] = best == kNone ? kNone : best + (*cost[p])[t];
            }
            score.swap(next);
        }
        // Ends are accepted from floor(0.85 * S) - pauseCount up to the last position. For
        // example, S = 12 with pauseCount = 3 gives 10 - 3 = 7, so positions 7 to 11 are allowed.
        const int threshold = std::max(0, static_cast<int>(std::floor(0.85 * S)) - pauseCount);
        for (int p = threshold; p < S; ++p) decision.costs[k] = std::min(decision.costs[k], score[p]);
    }

    std::vector<size_t> order(phrases.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    // The stable sort ranks phrases by cost, and equal costs keep the lower index first.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return decision.costs[a] < decision.costs[b]; });
    if (order.empty() || decision.costs[order[0]] == INT64_MAX) return decision;
    decision.best = static_cast<int>(order[0]);
    const int64_t s1 = decision.costs[order[0]];
    // When only one phrase reached its end, s2 is 0, so the runner-up margin becomes |s1|.
    const int64_t s2 = order.size() > 1 && decision.costs[order[1]] != INT64_MAX ? decision.costs[order[1]] : 0;
    const size_t n = phrases.size();
    const int64_t sLast = n >= 1 && decision.costs[order[n - 1]] != INT64_MAX ? decision.costs[order[n - 1]] : 0;
    // The winner must beat the runner-up by more than 199. It must also beat the last-ranked
    // phrase by more than 599, unless there are fewer than three phrases. For example, costs 1000,
    // 1300 and 1800 give margins of 300 and 800, so the winner is accepted.
    decision.accepted = std::llabs(s1 - s2) > 199 && (std::llabs(s1 - sLast) > 599 || n < 3);
    return decision;
}

}  // namespace lexaro::amtrain
