#include "tools/ltstrain/backoff_ngram.h"

#include <algorithm>
#include <cmath>

namespace lexaro::ltstrain {

namespace {

using engine::LtsModel;

// An n-gram of up to eight 16-bit tokens, oldest token in the highest bits,
// so that numeric order is lexicographic order and the n-grams sharing a
// history are neighbours once sorted.
using Key = unsigned __int128;
constexpr uint32_t kMaxOrder = 8;

int shiftOf(uint32_t position) { return 112 - 16 * int(position); }
Key withToken(Key key, uint32_t position, uint16_t token) { return key | (Key(token) << shiftOf(position)); }
uint16_t tokenAt(Key key, uint32_t position) { return uint16_t(key >> shiftOf(position)); }
Key historyOf(Key key, uint32_t order) { return key & ~(Key(0xFFFF) << shiftOf(order - 1)); }
Key dropOldest(Key key) { return key << 16; }

struct Order {
    std::vector<Key> keys;  // sorted, unique
    std::vector<uint32_t> raw;
    std::vector<uint32_t> effective;  // Kneser-Ney counts
    std::vector<double> prob;         // interpolated probability
    std::vector<uint8_t> kept;

    int64_t find(Key key) const {
        auto it = std::lower_bound(keys.begin(), keys.end(), key);
        return it != keys.end() && *it == key ? it - keys.begin() : -1;
    }
};

// Sorted keys with their multiplicities.
void countRuns(std::vector<Key>* keys, std::vector<uint32_t>* counts) {
    std::sort(keys->begin(), keys->end());
    size_t out = 0;
    counts->clear();
    for (size_t i = 0; i < keys->size();) {
        size_t j = i;
        while (j < keys->size() && (*keys)[j] == (*keys)[i]) ++j;
        (*keys)[out++] = (*keys)[i];
        counts->push_back(uint32_t(j - i));
        i = j;
    }
    keys->resize(out);
}

struct Discounts {
    double d[4] = {0.0, 0.5, 1.0, 1.5};  // by count 1, 2, 3+
    double of(uint32_t count) const { return d[std::min<uint32_t>(count, 3)]; }
};

Discounts discountsOf(const std::vector<uint32_t>& counts) {
    double n[5] = {0, 0, 0, 0, 0};
    for (uint32_t c : counts)
        if (c <= 4) n[c] += 1;
    Discounts result;
    if (n[1] > 0 && n[2] > 0 && n[3] > 0 && n[4] > 0) {
        double y = n[1] / (n[1] + 2 * n[2]);
        double d1 = 1 - 2 * y * n[2] / n[1];
        double d2 = 2 - 3 * y * n[3] / n[2];
        double d3 = 3 - 4 * y * n[4] / n[3];
        // Keep the estimates only when they make sense; tiny corpora give
        // odd count statistics.
        if (d1 > 0 && d1 < 1 && d2 > 0 && d2 < 2 && d3 > 0 && d3 < 3) {
            result.d[1] = d1;
            result.d[2] = d2;
            result.d[3] = d3;
        }
    }
    return result;
}

int32_t costOf(double probability) {
    double cost = -std::log(std::max(probability, 1e-30)) * LtsModel::kCostScale;
    return int32_t(std::lround(std::min(cost, 2e9)));
}

}  // namespace

bool buildBackoffNgram(const std::vector<std::vector<uint16_t>>& sequences, size_t tokenCount,
                       const NgramOptions& options, LtsModel* model, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    const uint32_t N = options.order;
    if (N < 1 || N > kMaxOrder) return fail("the n-gram order must be 1 to 8");
    if (tokenCount < 3 || tokenCount > 0xFFFF) return fail("bad number of tokens");
    for (const auto& s : sequences)
        for (uint16_t t : s)
            if (t < 2 || t >= tokenCount) return fail("a sequence holds a token out of range");

    // Raw counts of every order. Each sequence is start, tokens, end; every
    // position after the start is predicted.
    std::vector<Order> orders(N + 1);
    std::vector<uint16_t> padded;
    for (uint32_t k = 1; k <= N; ++k) {
        std::vector<Key> keys;
        for (const auto& s : sequences) {
            if (s.empty()) continue;
            padded.assign(1, LtsModel::kStartToken);
            padded.insert(padded.end(), s.begin(), s.end());
            padded.push_back(LtsModel::kEndToken);
            for (size_t e = 1; e < padded.size(); ++e) {
                if (e + 1 < k) continue;
                Key key = 0;
                for (uint32_t p = 0; p < k; ++p) key = withToken(key, p, padded[e + 1 - k + p]);
                keys.push_back(key);
            }
        }
        countRuns(&keys, &orders[k].raw);
        orders[k].keys = std::move(keys);
    }
    if (orders[1].keys.empty()) return fail("nothing to train on");

    // Kneser-Ney counts: the highest order and n-grams that begin at the
    // word start keep their raw counts; the others count their distinct
    // left neighbours.
    for (uint32_t k = 1; k <= N; ++k) {
        Order& o = orders[k];
        o.effective = o.raw;
        if (k == N) continue;
        std::vector<Key> suffixes;
        suffixes.reserve(orders[k + 1].keys.size());
        for (Key key : orders[k + 1].keys) suffixes.push_back(dropOldest(key));
        std::vector<uint32_t> extensions;
        countRuns(&suffixes, &extensions);
        for (size_t i = 0, j = 0; i < o.keys.size(); ++i) {
            if (tokenAt(o.keys[i], 0) == LtsModel::kStartToken) continue;
            while (j < suffixes.size() && suffixes[j] < o.keys[i]) ++j;
            o.effective[i] = j < suffixes.size() && suffixes[j] == o.keys[i] ? extensions[j] : 1;
        }
    }

    // Interpolated probabilities, lowest order first.
    const double uniform = 1.0 / double(tokenCount - 1);  // every token but the start
    for (uint32_t k = 1; k <= N; ++k) {
        Order& o = orders[k];
        Discounts discounts = discountsOf(o.effective);
        o.prob.assign(o.keys.size(), 0.0);
        for (size_t begin = 0; begin < o.keys.size();) {
            Key history = historyOf(o.keys[begin], k);
            size_t end = begin;
            double total = 0, n1 = 0, n2 = 0, n3 = 0;
            while (end < o.keys.size() && historyOf(o.keys[end], k) == history) {
                uint32_t c = o.effective[end];
                total += c;
                (c == 1 ? n1 : c == 2 ? n2 : n3) += 1;
                ++end;
            }
            double gamma = (discounts.d[1] * n1 + discounts.d[2] * n2 + discounts.d[3] * n3) / total;
            for (size_t i = begin; i < end; ++i) {
                double lower = uniform;
                if (k > 1) {
                    int64_t at = orders[k - 1].find(dropOldest(o.keys[i]));
                    lower = at >= 0 ? orders[k - 1].prob[size_t(at)] : uniform;
                }
                double c = o.effective[i];
                o.prob[i] = std::max(c - discounts.of(o.effective[i]), 0.0) / total + gamma * lower;
            }
            begin = end;
        }
    }

    // Count cut-offs, never lower than the order below: a kept n-gram then
    // always keeps its prefix and its suffix, which the automaton relies on.
    uint32_t cutoff = 1;
    for (uint32_t k = 1; k <= N; ++k) {
        if (k > 1 && k - 1 < options.minCounts.size()) cutoff = std::max(cutoff, options.minCounts[k - 1]);
        Order& o = orders[k];
        o.kept.assign(o.keys.size(), 0);
        for (size_t i = 0; i < o.keys.size(); ++i) o.kept[i] = k == 1 || o.raw[i] >= cutoff;
    }

    // Nodes: the histories of kept n-grams, by length then key; the root
    // (empty history) is node 0.
    std::vector<std::vector<Key>> contexts(N);
    for (uint32_t k = 1; k <= N; ++k) {
        const Order& o = orders[k];
        for (size_t i = 0; i < o.keys.size(); ++i) {
            if (!o.kept[i]) continue;
            Key history = historyOf(o.keys[i], k);
            if (contexts[k - 1].empty() || contexts[k - 1].back() != history) contexts[k - 1].push_back(history);
        }
    }
    std::vector<uint32_t> firstNode(N + 1, 0);
    for (uint32_t m = 0; m < N; ++m) firstNode[m + 1] = firstNode[m] + uint32_t(contexts[m].size());
    auto nodeOf = [&](Key key, uint32_t length) -> int64_t {
        const auto& list = contexts[length];
        auto it = std::lower_bound(list.begin(), list.end(), key);
        return it != list.end() && *it == key ? int64_t(firstNode[length] + (it - list.begin())) : -1;
    };
    const uint32_t nodeCount = firstNode[N];

    model->order = N;
    model->nodes.assign(nodeCount, {});
    model->arcs.clear();
    model->arcStart.assign(nodeCount + 1, 0);

    for (uint32_t k = 1; k <= N; ++k) {
        const Order& o = orders[k];
        for (size_t begin = 0; begin < o.keys.size();) {
            Key history = historyOf(o.keys[begin], k);
            size_t end = begin;
            while (end < o.keys.size() && historyOf(o.keys[end], k) == history) ++end;
            int64_t node = nodeOf(history, k - 1);
            if (node < 0) {  // no kept n-gram has this history
                begin = end;
                continue;
            }
            model->arcStart[size_t(node)] = uint32_t(model->arcs.size());
            double mass = 0, lowerMass = 0;
            for (size_t i = begin; i < end; ++i) {
                if (!o.kept[i]) continue;
                uint16_t token = tokenAt(o.keys[i], k - 1);
                mass += o.prob[i];
                if (k > 1) {
                    int64_t at = orders[k - 1].find(dropOldest(o.keys[i]));
                    if (at >= 0) lowerMass += orders[k - 1].prob[size_t(at)];
                }
                LtsModel::Arc arc;
                arc.token = token;
                arc.cost = uint16_t(std::clamp<int32_t>(costOf(o.prob[i]), 0, 0xFFFF));
                // The context after the token: the longest suffix of
                // history + token that is a node.
                arc.target = 0;
                if (token != LtsModel::kEndToken) {
                    Key next = o.keys[i];
                    uint32_t length = k;
                    if (length == N) {
                        next = dropOldest(next);
                        --length;
                    }
                    while (length > 0 && nodeOf(next, length) < 0) {
                        next = dropOldest(next);
                        --length;
                    }
                    arc.target = length > 0 ? uint32_t(nodeOf(next, length)) : 0;
                }
                model->arcs.push_back(arc);
            }
            // Backoff weight: the mass left for tokens without an arc here,
            // spread as the shorter context spreads it over the same tokens.
            LtsModel::Node& n = model->nodes[size_t(node)];
            if (k > 1) {
                n.backoff = uint32_t(nodeOf(dropOldest(history), k - 2));
                double left = 1.0 - mass, lowerLeft = 1.0 - lowerMass;
                n.backoffCost = left > 1e-12 && lowerLeft > 1e-12 ? costOf(left / lowerLeft) : costOf(1e-12);
            }
            begin = end;
        }
    }
    // Every node has at least one arc, so each range ends where the next begins.
    model->arcStart[nodeCount] = uint32_t(model->arcs.size());

    int64_t start = nodeOf(withToken(0, 0, LtsModel::kStartToken), 1);
    model->startNode = start >= 0 ? uint32_t(start) : 0;
    return true;
}

}  // namespace lexaro::ltstrain
