/*
 * Trains the HMM set by hard alignment, a step that a caller repeats as trainingPass. alignAll
 * maps each frame of each utterance to a chain position, either spread evenly (flat start) or by
 * forced alignment with the current models. reestimate then gathers per-state frame and visit
 * counts, plus soft component shares within the aligned state, and rebuilds every state's mixture
 * and self-loop. Alignment reads the models before reestimate rewrites them. An empty position
 * list marks a failed utterance in both steps. growMixtures splits components between passes, and
 * globalStatistics gives the mean and variance over all frames.
 */
#include "tools/amtrain/reestimation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "tools/amtrain/forced_alignment.h"

namespace lexaro::amtrain {

namespace {

struct ComponentSums {
    double occupancy = 0;
    FeatureVector sum{};
    FeatureVector squares{};
};

struct StateSums {
    std::vector<ComponentSums> components;
    double frames = 0;
    // Visits counts entries into a chain position, so frames minus visits is the number of stays.
    double visits = 0;
};

}  // namespace

std::vector<std::vector<int>> alignAll(const HmmSet& models, const std::vector<Utterance>& utterances,
                                       const ChainOf& chainOf, const PassOptions& options, PassResult& result) {
    std::vector<std::vector<int>> positions(utterances.size());
    std::vector<double> logLikelihoods(utterances.size(), 0.0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Threads take the next utterance index from a shared counter. Each writes only its own
        // slot of positions and logLikelihoods, so the vectors need no lock. chainOf is therefore
        // called from several threads at once.
        for (size_t i; (i = next.fetch_add(1)) < utterances.size();) {
            const Utterance& u = utterances[i];
            std::vector<int> chain = chainOf(i);
            if (options.flatStart) {
                // A flat start needs at least one frame per chain state. A shorter utterance keeps
                // an empty position list and is counted as failed.
                if (u.frames() >= static_cast<int>(chain.size())) {
                    positions[i] = uniformChainPositions(static_cast<int>(chain.size()), options.edgeStates,
                                                         u.frames());
                }
                continue;
            }
            Alignment a = alignFrames(models, chain, options.edgeStates, u.features.data(), u.frames());
            if (a.ok) {
                positions[i] = std::move(a.chainPosition);
                logLikelihoods[i] = a.logLikelihood;
            }
        }
    };
    std::vector<std::thread> threads;
    // The calling thread also runs `work`, so threads = 1 starts no extra thread.
    for (int t = 1; t < options.threads; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();

    double total = 0;
    int64_t frames = 0;
    // The result is reset so that the counts below cover this pass only. The per-frame average
    // uses only the frames of aligned utterances, and it is 0 when none aligned. Flat-start
    // utterances add 0 to the likelihood.
    result = {};
    for (size_t i = 0; i < utterances.size(); ++i) {
        if (positions[i].empty()) {
            ++result.failed;
            continue;
        }
        ++result.aligned;
        total += logLikelihoods[i];
        frames += utterances[i].frames();
    }
    result.logLikelihoodPerFrame = frames > 0 ? total / static_cast<double>(frames) : 0;
    return positions;
}

void reestimate(HmmSet& models, const std::vector<Utterance>& utterances, const ChainOf& chainOf,
                const std::vector<std::vector<int>>& positions, const PassOptions& options) {
    std::vector<StateSums> sums(models.stateCount());
    for (int s = 0; s < models.stateCount(); ++s) sums[s].components.resize(models.state(s).mixture.size());

    std::vector<double> posterior;
    ScoringFrame scoring;
    for (size_t i = 0; i < utterances.size(); ++i) {
        if (positions[i].empty()) continue;
        const Utterance& u = utterances[i];
        const std::vector<int> chain = chainOf(i);
        // previous starts at -1, so the first frame of each utterance always counts a visit. A
        // return to the same state at another chain position counts as a new visit.
        int previous = -1;
        for (int t = 0; t < u.frames(); ++t) {
            const int p = positions[i][t];
            const int s = chain[p];
            StateSums& acc = sums[s];
            acc.frames += 1;
            if (p != previous) acc.visits += 1;
            previous = p;
            const int16_t* x = u.frame(t);
            toScoringFrame(x, scoring);
            const double total = models.componentLogLikelihoods(s, scoring, posterior);
            for (size_t j = 0; j < posterior.size(); ++j) {
                // g is the component's share of the state's likelihood for this frame, and shares
                // below 1e-6 are skipped.
                const double g = std::exp(posterior[j] - total);
                if (g < 1e-6) continue;
                ComponentSums& c = acc.components[j];
                c.occupancy += g;
                for (int d = 0; d < kFeatureDimension; ++d) {
                    c.sum[d] += g * x[d];
                    c.squares[d] += g * static_cast<double>(x[d]) * x[d];
                }
            }
        }
    }

    for (int s = 0; s < models.stateCount(); ++s) {
        StateSums& acc = sums[s];
        StateModel& state = models.state(s);
        // A state with no aligned frames keeps its mixture, self-loop and previous occupancy.
        if (acc.frames < 1) continue;
        state.occupancy = acc.frames;
        // Leaving once per visit: the self-loop is the share of the other frames.
        state.selfLoop = std::clamp((acc.frames - acc.visits) / acc.frames, 0.05, 0.95);
        std::vector<Gaussian> updated;
        for (size_t j = 0; j < state.mixture.size(); ++j) {
            const ComponentSums& c = acc.components[j];
            // A component is dropped if it has fewer than two frames' worth of occupancy or its
            // weight is below minimumWeight.
            if (c.occupancy < 2 || c.occupancy / acc.frames < options.minimumWeight) continue;
            Gaussian g;
            g.weight = c.occupancy / acc.frames;
            for (int d = 0; d < kFeatureDimension; ++d) {
                g.mean[d] = c.sum[d] / c.occupancy;
                double v = c.squares[d] / c.occupancy - g.mean[d] * g.mean[d];
                // The variance is floored per dimension, which keeps the precision finite in
                // prepare().
                g.variance[d] = std::max(v, options.varianceFloor[d]);
            }
            updated.push_back(g);
        }
        // If every component was dropped, the old mixture stays, although the self-loop and
        // occupancy have already been updated.
        if (updated.empty()) continue;
        double total = 0;
        for (const auto& g : updated) total += g.weight;
        // The surviving weights are renormalised to sum to 1. For example, 0.5 and 0.3 become
        // 0.625 and 0.375.
        for (auto& g : updated) g.weight /= total;
        state.mixture = std::move(updated);
    }
    models.prepare();
}

PassResult trainingPass(HmmSet& models, const std::vector<Utterance>& utterances, const ChainOf& chainOf,
                        const PassOptions& options) {
    PassResult result;
    auto positions = alignAll(models, utterances, chainOf, options, result);
    reestimate(models, utterances, chainOf, positions, options);
    return result;
}

void growMixtures(HmmSet& models, const std::function<int(int state, const StateModel&)>& target) {
    for (int s = 0; s < models.stateCount(); ++s) {
        StateModel& state = models.state(s);
        // The target is raised to at least 1 and capped at twice the starting size, so a call at
        // most doubles a mixture and never shrinks one. For example, one component with a target
        // of 4 grows to 2. An empty mixture stays empty.
        const size_t wanted = std::min<size_t>(static_cast<size_t>(std::max(1, target(s, state))),
                                               2 * state.mixture.size());
        while (state.mixture.size() < wanted) {
            auto heaviest = std::max_element(state.mixture.begin(), state.mixture.end(),
                                             [](const Gaussian& a, const Gaussian& b) { return a.weight < b.weight; });
            Gaussian a = *heaviest;
            Gaussian b = *heaviest;
            // The heaviest component is split into two halves of its weight, moved 0.2 standard
            // deviations apart in each dimension. One half replaces it and the other is appended.
            a.weight = b.weight = heaviest->weight / 2;
            for (int d = 0; d < kFeatureDimension; ++d) {
                const double offset = 0.2 * std::sqrt(heaviest->variance[d]);
                a.mean[d] += offset;
                b.mean[d] -= offset;
            }
            *heaviest = a;
            state.mixture.push_back(b);
        }
    }
    // Splitting changes means and weights, so the scoring values are refreshed.
    models.prepare();
}

void globalStatistics(const std::vector<Utterance>& utterances, FeatureVector& mean, FeatureVector& variance) {
    FeatureVector sum{}, squares{};
    double n = 0;
    for (const auto& u : utterances) {
        for (int t = 0; t < u.frames(); ++t) {
            const int16_t* x = u.frame(t);
            for (int d = 0; d < kFeatureDimension; ++d) {
                sum[d] += x[d];
                squares[d] += static_cast<double>(x[d]) * x[d];
            }
        }
        n += u.frames();
    }
    for (int d = 0; d < kFeatureDimension; ++d) {
        mean[d] = n > 0 ? sum[d] / n : 0;
        // Each variance is floored at 1.0, which is also the value used when there are no frames.
        variance[d] = n > 0 ? std::max(1.0, squares[d] / n - mean[d] * mean[d]) : 1.0;
    }
}

}  // namespace lexaro::amtrain
