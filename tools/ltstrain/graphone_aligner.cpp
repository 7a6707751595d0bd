/*
 * Aligns a lexicon's letters to its phones by expectation maximisation over one lattice per word.
 * GraphoneSpace gives every letter and phone combination a dense index, and alignLexicon maps
 * those indices to graphone ids found across all words. latticeEdges then lists one word's edges
 * between (letters consumed, phones consumed) nodes. The forward-backward passes gather expected
 * graphone counts and renormalise them into `prob`; a final best-path pass cuts each word. The
 * `ids` table must be filled before latticeEdges reads it, and it and `prob` are shared by every
 * stage.
 */
#include "tools/ltstrain/graphone_aligner.h"

#include <algorithm>
#include <array>
#include <map>

namespace lexaro::ltstrain {

namespace {

// Dense numbering of every graphone a lexicon could use: letters map to
// their rank in the lexicon's alphabet, phones to their index, both + 1 so
// that 0 means "none".
class GraphoneSpace {
public:
    // Marks each byte that occurs in any word, then ranks the marked bytes in byte order starting
    // at 1: letters "ba" give 'a' rank 1 and 'b' rank 2. phoneLimit_ ends as the highest phone +
    // 1.
    explicit GraphoneSpace(const std::vector<TrainingWord>& words) {
        letterRank_.fill(0);
        for (const TrainingWord& w : words) {
            for (char c : w.letters) letterRank_[static_cast<unsigned char>(c)] = 1;
            for (uint8_t p : w.phones) phoneLimit_ = std::max<size_t>(phoneLimit_, size_t(p) + 1);
        }
        size_t rank = 0;
        for (auto& r : letterRank_)
            if (r) r = static_cast<uint16_t>(++rank);
        letterLimit_ = rank;
    }
    // A mixed-radix space with one extra slot per digit for "none"; 26 letters and 40 phones give
    // 27 * 27 * 41 * 41 slots.
    size_t size() const { return (letterLimit_ + 1) * (letterLimit_ + 1) * (phoneLimit_ + 1) * (phoneLimit_ + 1); }
    // Needs i + a <= letters and j + b <= phones. The second letter counts only for two-letter
    // shapes, and missing phones give digit 0, so shapes of different sizes never share an index.
    size_t index(const TrainingWord& w, size_t i, size_t a, size_t j, size_t b) const {
        size_t l0 = letterRank_[static_cast<unsigned char>(w.letters[i])];
        size_t l1 = a > 1 ? letterRank_[static_cast<unsigned char>(w.letters[i + 1])] : 0;
        size_t p0 = b > 0 ? size_t(w.phones[j]) + 1 : 0;
        size_t p1 = b > 1 ? size_t(w.phones[j + 1]) + 1 : 0;
        return ((l0 * (letterLimit_ + 1) + l1) * (phoneLimit_ + 1) + p0) * (phoneLimit_ + 1) + p1;
    }

private:
    std::array<uint16_t, 256> letterRank_{};
    size_t letterLimit_ = 0;
    size_t phoneLimit_ = 0;
};

struct Edge {
    uint32_t from, to, graphone;
    uint8_t letters, phones;
};

// The lattice of a word: node i * (P + 1) + j has consumed i letters and j
// phones. Edges are listed by ascending source node, a topological order
// because every edge consumes at least one letter.
void latticeEdges(const TrainingWord& w, const std::vector<GraphoneShape>& shapes, const GraphoneSpace& space,
                  const std::vector<int32_t>& ids, std::vector<Edge>* edges) {
    edges->clear();
    size_t phonesPerLetter = 0;
    for (const GraphoneShape& s : shapes)
        phonesPerLetter = std::max<size_t>(phonesPerLetter, (s.phones + s.letters - 1) / s.letters);
    size_t L = w.letters.size(), P = w.phones.size();
    for (size_t i = 0; i < L; ++i)
        for (size_t j = 0; j <= P; ++j)
            for (const GraphoneShape& s : shapes) {
                if (i + s.letters > L || j + s.phones > P) continue;
                // Skip edges after which the rest of the word cannot be covered.
                if (P - j - s.phones > phonesPerLetter * (L - i - s.letters)) continue;
                int32_t id = ids[space.index(w, i, s.letters, j, s.phones)];
                // Node i * (P + 1) + j; the word's last node (L, P) is the goal.
                edges->push_back({uint32_t(i * (P + 1) + j), uint32_t((i + s.letters) * (P + 1) + j + s.phones),
                                  uint32_t(id), s.letters, s.phones});
            }
}

}  // namespace

Alignment alignLexicon(const std::vector<TrainingWord>& words, const AlignerOptions& options) {
    GraphoneSpace space(words);
    // Every graphone some word could use gets an id, in order of appearance.
    // EM starts from a model that prefers one phone per letter.
    std::vector<int32_t> ids(space.size(), -1);
    // Starting weights indexed by graphone id, normalised to sum 1 below.
    std::vector<double> prob;
    for (const TrainingWord& w : words) {
        size_t L = w.letters.size(), P = w.phones.size();
        for (size_t i = 0; i < L; ++i)
            for (size_t j = 0; j <= P; ++j)
                for (const GraphoneShape& s : options.shapes)
                    if (i + s.letters <= L && j + s.phones <= P) {
                        int32_t& id = ids[space.index(w, i, s.letters, j, s.phones)];
                        if (id >= 0) continue;
                        id = int32_t(prob.size());
                        prob.push_back(s.letters == 1 && s.phones == 1 ? 1.0 : options.otherShapesStart);
                    }
    }
    double startSum = 0.0;
    for (double p : prob) startSum += p;
    for (double& p : prob) p /= startSum;
    std::vector<double> forward, backward, counts(prob.size());
    std::vector<Edge> edges;
    for (int iteration = 0; iteration < options.iterations; ++iteration) {
        std::fill(counts.begin(), counts.end(), 0.0);
        for (const TrainingWord& w : words) {
            latticeEdges(w, options.shapes, space, ids, &edges);
            size_t nodes = (w.letters.size() + 1) * (w.phones.size() + 1);
            forward.assign(nodes, 0.0);
            backward.assign(nodes, 0.0);
            forward[0] = 1.0;
            // Edges come in ascending source order, so forward[e.from] is complete before it is
            // used.
            for (const Edge& e : edges) forward[e.to] += forward[e.from] * prob[e.graphone];
            // Probability of every cut of the word; zero when no path reaches the goal, and the
            // word then adds no counts.
            double total = forward[nodes - 1];
            if (total <= 0.0) continue;
            backward[nodes - 1] = 1.0;
            // Reverse order gives the mirror guarantee for backward[e.to].
            for (auto it = edges.rbegin(); it != edges.rend(); ++it) backward[it->from] += prob[it->graphone] * backward[it->to];
            // Posterior share of the edge among all cuts of the word.
            for (const Edge& e : edges) counts[e.graphone] += forward[e.from] * prob[e.graphone] * backward[e.to] / total;
        }
        double sum = 0.0;
        for (double c : counts) sum += c;
        // No word could be cut, so the current model is kept.
        if (sum <= 0.0) break;
        for (size_t g = 0; g < prob.size(); ++g) prob[g] = counts[g] / sum;
    }

    // Best path of every word under the final model, as graphones.
    Alignment result;
    std::vector<std::vector<Graphone>> paths(words.size());
    std::vector<double> best;
    std::vector<int64_t> via;
    for (size_t n = 0; n < words.size(); ++n) {
        const TrainingWord& w = words[n];
        latticeEdges(w, options.shapes, space, ids, &edges);
        size_t nodes = (w.letters.size() + 1) * (w.phones.size() + 1);
        // -1 marks a node not yet reached; real scores are never negative.
        best.assign(nodes, -1.0);
        via.assign(nodes, -1);
        best[0] = 1.0;
        for (size_t k = 0; k < edges.size(); ++k) {
            const Edge& e = edges[k];
            if (best[e.from] < 0.0) continue;
            double score = best[e.from] * prob[e.graphone];
            if (score > best[e.to]) {
                best[e.to] = score;
                via[e.to] = int64_t(k);
            }
        }
        // An empty word or an unreachable goal leaves its path empty and is counted.
        if (w.letters.empty() || via[nodes - 1] < 0) {
            ++result.unaligned;
            continue;
        }
        size_t P = w.phones.size();
        // Follows the stored edges back from the goal, decoding each source node into letter and
        // phone offsets.
        for (size_t node = nodes - 1; node != 0;) {
            const Edge& e = edges[size_t(via[node])];
            size_t i = e.from / (P + 1), j = e.from % (P + 1);
            paths[n].push_back({w.letters.substr(i, e.letters), {w.phones.begin() + j, w.phones.begin() + j + e.phones}});
            node = e.from;
        }
        std::reverse(paths[n].begin(), paths[n].end());
    }

    // Number the graphones that the best paths use, in a fixed order.
    std::map<Graphone, uint32_t> numbering;
    // std::map orders graphones by letters then phones, so numbers do not depend on word order.
    for (const auto& path : paths)
        for (const Graphone& g : path) numbering.emplace(g, 0);
    for (auto& [graphone, number] : numbering) {
        number = uint32_t(result.graphones.size());
        result.graphones.push_back(graphone);
    }
    result.words.resize(words.size());
    for (size_t n = 0; n < words.size(); ++n)
        for (const Graphone& g : paths[n]) result.words[n].push_back(numbering.at(g));
    return result;
}

}  // namespace lexaro::ltstrain
