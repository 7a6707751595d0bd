/*
 * Trains a shared codebook of Gaussians by hard assignment on a regular sample of frames, growing
 * it by splitting the heaviest codewords, and counts per-state codeword probabilities from
 * frame-level state labels. choose is the one scoring rule for both the training assignments and
 * the labelling in countTiedWeights. Every edit of the Gaussians is followed by refresh, which
 * runs them through HmmSet::prepare before they are scored again. Per-state counts are smoothed
 * towards a family distribution, and that towards a corpus distribution.
 */
#include "tools/amtrain/tied_codebook.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace lexaro::amtrain {

namespace {

// Hands out indices 0..n-1 through a shared atomic counter to threads-1 extra threads plus the
// calling thread, so body must tolerate concurrent calls for distinct i; with threads below 2
// everything runs on the caller.
template <typename F>
void parallelFor(size_t n, int threads, F&& body) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < n;) body(i);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
}

// Round-trips the mixture through a one-state HmmSet so that prepare() recomputes what it derives
// from means, variances and weights, then copies the prepared components back.
void refresh(std::vector<Gaussian>& gaussians) {
    HmmSet holder;
    StateModel s;
    s.mixture = gaussians;
    holder.addState(s);
    holder.prepare();
    gaussians = holder.state(0).mixture;
}

}  // namespace

int Codebook::choose(const int16_t* frame) const {
    int best = 0;
    double bestScore = -INFINITY;
    ScoringFrame x;
    toScoringFrame(frame, x);
    for (size_t g = 0; g < gaussians.size(); ++g) {
        double score = componentLogLikelihood(gaussians[g], x);
        // Strict comparison: on equal scores the lowest index wins.
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<int>(g);
        }
    }
    return best;
}

Codebook trainCodebook(const std::vector<Utterance>& utterances, const CodebookOptions& options) {
    // An even sample of all frames.
    size_t total = 0;
    for (const auto& u : utterances) total += u.frames();
    // E.g. 1,000,000 frames with sampleFrames 120000 give step 8, so every 8th frame across all
    // utterances is kept (125,000 frames); fewer frames than wanted give step 1 and all of them.
    const size_t step = std::max<size_t>(1, total / std::max(1, options.sampleFrames));
    std::vector<const int16_t*> frames;
    size_t counter = 0;
    for (const auto& u : utterances)
        for (int t = 0; t < u.frames(); ++t)
            if (counter++ % step == 0) frames.push_back(u.frame(t));

    Codebook book;
    Gaussian first;
    {
        FeatureVector sum{}, squares{};
        for (const int16_t* x : frames)
            for (int d = 0; d < kFeatureDimension; ++d) {
                sum[d] += x[d];
                squares[d] += static_cast<double>(x[d]) * x[d];
            }
        const double n = std::max<double>(1, static_cast<double>(frames.size()));
        for (int d = 0; d < kFeatureDimension; ++d) {
            first.mean[d] = sum[d] / n;
            first.variance[d] = std::max(squares[d] / n - first.mean[d] * first.mean[d], options.varianceFloor[d]);
        }
    }
    book.gaussians.push_back(first);
    refresh(book.gaussians);

    std::vector<int> label(frames.size());
    // Each round runs the re-estimation iterations at the current size, then stops once the size
    // is reached or splits to grow, so the final size also gets its iterations.
    while (true) {
        for (int iteration = 0; iteration < options.iterationsPerSize; ++iteration) {
            parallelFor(frames.size(), options.threads, [&](size_t i) { label[i] = book.choose(frames[i]); });
            const size_t G = book.gaussians.size();
            std::vector<double> n(G, 0);
            std::vector<FeatureVector> sum(G, FeatureVector{}), squares(G, FeatureVector{});
            for (size_t i = 0; i < frames.size(); ++i) {
                const int g = label[i];
                n[g] += 1;
                for (int d = 0; d < kFeatureDimension; ++d) {
                    sum[g][d] += frames[i][d];
                    squares[g][d] += static_cast<double>(frames[i][d]) * frames[i][d];
                }
            }
            // An empty codeword takes over half of the busiest one.
            for (size_t g = 0; g < G; ++g) {
                Gaussian& c = book.gaussians[g];
                // Fewer than 3 frames leaves the codeword untouched here; the next loop replaces
                // it.
                if (n[g] < 3) continue;
                c.weight = n[g] / static_cast<double>(frames.size());
                for (int d = 0; d < kFeatureDimension; ++d) {
                    c.mean[d] = sum[g][d] / n[g];
                    c.variance[d] = std::max(squares[g][d] / n[g] - c.mean[d] * c.mean[d], options.varianceFloor[d]);
                }
            }
            for (size_t g = 0; g < G; ++g) {
                if (n[g] >= 3) continue;
                // Re-picked for each poor codeword, and n is halved after each split, so several
                // poor codewords spread over different busy ones.
                size_t busiest = static_cast<size_t>(std::max_element(n.begin(), n.end()) - n.begin());
                Gaussian& big = book.gaussians[busiest];
                book.gaussians[g] = big;
                for (int d = 0; d < kFeatureDimension; ++d) {
                    const double offset = 0.2 * std::sqrt(big.variance[d]);
                    book.gaussians[g].mean[d] += offset;
                    big.mean[d] -= offset;
                }
                big.weight /= 2;
                book.gaussians[g].weight = big.weight;
                n[busiest] /= 2;
                n[g] = n[busiest];
            }
            refresh(book.gaussians);
        }
        const size_t G = book.gaussians.size();
        if (G >= static_cast<size_t>(options.size)) break;
        // Split the heaviest codewords, up to the wanted size.
        std::vector<size_t> order(G);
        for (size_t g = 0; g < G; ++g) order[g] = g;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return book.gaussians[a].weight > book.gaussians[b].weight; });
        // Growth doubles up to the target: with size 500, G=256 splits only the 244 heaviest to
        // reach 500.
        const size_t splits = std::min(G, static_cast<size_t>(options.size) - G);
        for (size_t k = 0; k < splits; ++k) {
            Gaussian& c = book.gaussians[order[k]];
            // Copied before the means move, so both halves start from the same mean and move 0.2
            // standard deviations apart in opposite directions.
            Gaussian twin = c;
            for (int d = 0; d < kFeatureDimension; ++d) {
                const double offset = 0.2 * std::sqrt(c.variance[d]);
                c.mean[d] += offset;
                twin.mean[d] -= offset;
            }
            c.weight /= 2;
            twin.weight = c.weight;
            book.gaussians.push_back(twin);
        }
        refresh(book.gaussians);
    }
    return book;
}

TiedStateWeights countTiedWeights(const Codebook& codebook, const std::vector<Utterance>& utterances,
                                  const std::vector<std::vector<int>>& stateOf, int stateCount,
                                  const std::vector<int>& familyOf, int threads) {
    const size_t G = codebook.gaussians.size();
    std::vector<std::vector<int>> labels(utterances.size());
    parallelFor(utterances.size(), threads, [&](size_t i) {
        // Utterances without state labels get no codeword labels and add nothing to the counts.
        if (stateOf[i].empty()) return;
        const Utterance& u = utterances[i];
        labels[i].resize(u.frames());
        for (int t = 0; t < u.frames(); ++t) labels[i][t] = codebook.choose(u.frame(t));
    });

    std::vector<std::vector<double>> counts(stateCount, std::vector<double>(G, 0.0));
    // stateOf[i] is read per frame, so it must hold one entry per frame of every utterance it
    // labels.
    for (size_t i = 0; i < utterances.size(); ++i)
        for (size_t t = 0; t < labels[i].size(); ++t)
            if (stateOf[i][t] >= 0) counts[stateOf[i][t]][labels[i][t]] += 1;

    // Corpus-wide and per family distributions for smoothing.
    std::vector<double> global(G, 1.0);  // add-one keeps every codeword possible
    int families = 0;
    // The family count is the largest index plus one, so unused indices give empty families that
    // smooth to the global distribution.
    for (int f : familyOf) families = std::max(families, f + 1);
    std::vector<std::vector<double>> family(families, std::vector<double>(G, 0.0));
    for (int s = 0; s < stateCount; ++s)
        for (size_t g = 0; g < G; ++g) {
            global[g] += counts[s][g];
            if (familyOf[s] >= 0) family[familyOf[s]][g] += counts[s][g];
        }
    auto normalise = [](std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        for (double& x : v) x /= sum;
    };
    normalise(global);
    const double kFamilyPrior = 200;  // frames' worth of the corpus in a family
    const double kStatePrior = 60;    // frames' worth of the family in a state
    for (auto& f : family) {
        double n = 0;
        for (double x : f) n += x;
        // A family with n frames is weighted n:200 against the corpus: with no frames it equals
        // the global distribution, with 200 it is an even mix.
        for (size_t g = 0; g < G; ++g) f[g] = (f[g] + kFamilyPrior * global[g]) / (n + kFamilyPrior);
    }
    TiedStateWeights weights;
    weights.probability.resize(stateCount);
    for (int s = 0; s < stateCount; ++s) {
        // A negative family falls back to the corpus distribution directly.
        const std::vector<double>& prior = familyOf[s] >= 0 ? family[familyOf[s]] : global;
        double n = 0;
        for (double x : counts[s]) n += x;
        auto& row = weights.probability[s];
        row.resize(G);
        // E.g. a state with 60 frames, 30 of them on a codeword whose prior is 0.1, gets (30 + 6)
        // / 120 = 0.3; a state with no frames gets its prior.
        for (size_t g = 0; g < G; ++g) row[g] = (counts[s][g] + kStatePrior * prior[g]) / (n + kStatePrior);
        normalise(row);
    }
    return weights;
}

}  // namespace lexaro::amtrain
