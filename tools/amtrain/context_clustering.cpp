#include "tools/amtrain/context_clustering.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <map>
#include <numbers>
#include <queue>

namespace lexaro::amtrain {

namespace {

constexpr const char* kGeneratedMarker = "# ---- Context-dependent units, written by amtrain; do not edit below. ----";

// Context groups over the ARPAbet phones.
const std::vector<std::pair<const char*, std::vector<const char*>>> kGroups = {
    {"CX_LABIAL", {"P", "B", "M", "F", "V", "W"}},
    {"CX_DENTAL", {"TH", "DH"}},
    {"CX_ALVEOLAR", {"T", "D", "N"}},
    {"CX_SIBILANT", {"S", "Z"}},
    {"CX_PALATAL", {"SH", "ZH", "CH", "JH", "Y"}},
    {"CX_VELAR", {"K", "G", "NG", "HH"}},
    {"CX_LATERAL", {"L"}},
    {"CX_RHOTIC", {"R", "ER"}},
    {"CX_FRONT", {"IY", "IH", "EY", "EH", "AE", "AY"}},
    {"CX_BACK", {"UW", "UH", "OW", "AO", "OY", "AW", "AA"}},
    {"CX_CENTRAL", {"AH"}},
};

using CellSet = std::bitset<kContextCells>;

// Questions: a set of groups on one side.
struct Question {
    bool left;
    uint16_t groups;  // bit per group
};

std::vector<Question> questions() {
    // Single groups and a few natural unions (indices as in kGroups + 1).
    const std::vector<uint16_t> sets = {
        1u << 0,  // boundary
        1u << 1, 1u << 2, 1u << 3, 1u << 4, 1u << 5, 1u << 6, 1u << 7, 1u << 8, 1u << 9, 1u << 10, 1u << 11,
        (1u << 9) | (1u << 10) | (1u << 11),                         // vowels
        (1u << 9) | (1u << 10) | (1u << 11) | (1u << 8) | (1u << 7),  // vowels and liquids
        (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5),               // coronals
        (1u << 3) | (1u << 4) | (1u << 5),                           // coronals but dental
        (1u << 7) | (1u << 8),                                       // liquids
        (1u << 9) | (1u << 5),                                       // front vowels and palatals
        (1u << 10) | (1u << 1),                                      // back vowels and labials
        (1u << 6) | (1u << 10),                                      // velars and back vowels
    };
    std::vector<Question> out;
    for (bool left : {true, false})
        for (uint16_t s : sets) out.push_back({left, s});
    return out;
}

CellSet cellsOf(const Question& q) {
    CellSet set;
    for (int l = 0; l < kContextGroups; ++l)
        for (int r = 0; r < kContextGroups; ++r)
            if ((q.left ? q.groups >> l : q.groups >> r) & 1u) set.set(cellOf(l, r));
    return set;
}

struct Pooled {
    std::array<CellStatistics::Sums, kStatesPerUnit> states;
};

Pooled pool(const std::array<std::array<CellStatistics::Sums, kStatesPerUnit>, kContextCells>& cells,
            const CellSet& set) {
    Pooled p;
    for (int c = 0; c < kContextCells; ++c) {
        if (!set.test(c)) continue;
        for (int s = 0; s < kStatesPerUnit; ++s) {
            p.states[s].frames += cells[c][s].frames;
            for (int d = 0; d < kFeatureDimension; ++d) {
                p.states[s].sum[d] += cells[c][s].sum[d];
                p.states[s].squares[d] += cells[c][s].squares[d];
            }
        }
    }
    return p;
}

// Log-likelihood of the pooled frames under their own diagonal Gaussians.
double logLikelihood(const Pooled& p, const FeatureVector& floor) {
    double total = 0;
    const double log2pi = std::log(2 * std::numbers::pi);
    for (const auto& s : p.states) {
        if (s.frames <= 0) continue;
        double sum = 0;
        for (int d = 0; d < kFeatureDimension; ++d) {
            double mean = s.sum[d] / s.frames;
            double v = std::max(s.squares[d] / s.frames - mean * mean, floor[d]);
            sum += log2pi + std::log(v) + 1;
        }
        total += -0.5 * s.frames * sum;
    }
    return total;
}

double minFrames(const Pooled& p, int states) {
    double m = INFINITY;
    for (int s = 0; s < states; ++s) m = std::min(m, p.states[s].frames);
    return m;
}

struct Split {
    double gain = -INFINITY;
    CellSet yes, no;
};

}  // namespace

ContextGroupTable ContextGroupTable::forInventory(const engine::UnitInventory& inventory, std::string* error) {
    ContextGroupTable table;
    table.groupOfPhone.fill(-1);
    for (size_t g = 0; g < kGroups.size(); ++g) {
        table.names[g + 1] = kGroups[g].first;
        for (const char* name : kGroups[g].second) {
            auto id = inventory.phoneByName(name);
            if (id) table.groupOfPhone[*id] = static_cast<int>(g) + 1;
        }
    }
    for (const auto& phone : inventory.phones()) {
        if (table.groupOfPhone[phone.id] < 0 && error) *error = "phone " + phone.name + " is in no context group";
    }
    return table;
}

CellStatistics gatherCellStatistics(const std::vector<Utterance>& utterances,
                                    const std::vector<std::vector<int>>& positions, const ContextGroupTable& groups,
                                    int edgeStates, const std::array<int, 256>& statesOfPhone) {
    CellStatistics stats;
    stats.statesOfPhone = statesOfPhone;
    struct Slot {
        PhoneId phone;
        int cell;
        int state;
    };
    std::vector<Slot> slots;  // per chain position after the leading pause
    for (size_t i = 0; i < utterances.size(); ++i) {
        if (positions[i].empty()) continue;
        const Utterance& u = utterances[i];
        slots.clear();
        for (const auto& word : u.words) {
            for (size_t k = 0; k < word.size(); ++k) {
                auto left = k > 0 ? std::optional<PhoneId>(word[k - 1]) : std::nullopt;
                auto right = k + 1 < word.size() ? std::optional<PhoneId>(word[k + 1]) : std::nullopt;
                const int cell = cellOf(groups.groupOf(left), groups.groupOf(right));
                for (int s = 0; s < statesOfPhone[word[k]]; ++s) slots.push_back({word[k], cell, s});
            }
        }
        for (int t = 0; t < u.frames(); ++t) {
            const int p = positions[i][t] - edgeStates;
            if (p < 0 || p >= static_cast<int>(slots.size())) continue;  // a pause
            const Slot& slot = slots[p];
            auto& sums = stats.cells[slot.phone][slot.cell][slot.state];
            const int16_t* x = u.frame(t);
            sums.frames += 1;
            for (int d = 0; d < kFeatureDimension; ++d) {
                sums.sum[d] += x[d];
                sums.squares[d] += static_cast<double>(x[d]) * x[d];
            }
        }
    }
    return stats;
}

std::vector<PhoneClusters> clusterContexts(const CellStatistics& stats, const engine::UnitInventory& inventory,
                                           const ClusteringOptions& options) {
    const auto qs = questions();
    std::vector<CellSet> questionCells;
    for (const auto& q : qs) questionCells.push_back(cellsOf(q));

    std::vector<PhoneClusters> result;
    std::vector<std::vector<CellSet>> leaves;  // per phone
    for (const auto& phone : inventory.phones()) {
        PhoneClusters pc;
        pc.phone = phone.id;
        pc.unitOfCell.assign(kContextCells, 0);
        result.push_back(pc);
        leaves.push_back({CellSet().set()});
    }

    auto bestSplit = [&](size_t phoneIndex, const CellSet& cells) {
        const auto& table = stats.cells[result[phoneIndex].phone];
        Split best;
        const double parent = logLikelihood(pool(table, cells), options.varianceFloor);
        for (const CellSet& q : questionCells) {
            CellSet yes = cells & q, no = cells & ~q;
            if (yes.none() || no.none()) continue;
            Pooled a = pool(table, yes), b = pool(table, no);
            const int states = stats.statesOfPhone[result[phoneIndex].phone];
            if (minFrames(a, states) < options.minFramesPerState || minFrames(b, states) < options.minFramesPerState)
                continue;
            double gain = logLikelihood(a, options.varianceFloor) + logLikelihood(b, options.varianceFloor) - parent;
            if (gain > best.gain) best = {gain, yes, no};
        }
        return best;
    };

    struct Candidate {
        double gain;
        size_t phoneIndex;
        size_t leafIndex;
        bool operator<(const Candidate& o) const {
            if (gain != o.gain) return gain < o.gain;
            if (phoneIndex != o.phoneIndex) return phoneIndex > o.phoneIndex;
            return leafIndex > o.leafIndex;
        }
    };
    std::priority_queue<Candidate> queue;
    std::map<std::pair<size_t, size_t>, Split> splits;
    auto consider = [&](size_t phoneIndex, size_t leafIndex) {
        Split s = bestSplit(phoneIndex, leaves[phoneIndex][leafIndex]);
        if (s.gain >= options.minGain) {
            splits[{phoneIndex, leafIndex}] = s;
            queue.push({s.gain, phoneIndex, leafIndex});
        }
    };
    for (size_t p = 0; p < leaves.size(); ++p) consider(p, 0);
    int units = static_cast<int>(leaves.size());
    while (!queue.empty() && units < options.maxUnits) {
        Candidate c = queue.top();
        queue.pop();
        const Split s = splits[{c.phoneIndex, c.leafIndex}];
        leaves[c.phoneIndex][c.leafIndex] = s.yes;
        leaves[c.phoneIndex].push_back(s.no);
        ++units;
        consider(c.phoneIndex, c.leafIndex);
        consider(c.phoneIndex, leaves[c.phoneIndex].size() - 1);
    }

    for (size_t p = 0; p < result.size(); ++p) {
        result[p].clusterCount = static_cast<int>(leaves[p].size());
        for (size_t l = 0; l < leaves[p].size(); ++l)
            for (int cell = 0; cell < kContextCells; ++cell)
                if (leaves[p][l].test(cell)) result[p].unitOfCell[cell] = static_cast<int>(l);
    }
    return result;
}

std::string withoutGeneratedSection(const std::string& table) {
    size_t at = table.find(kGeneratedMarker);
    if (at == std::string::npos) return table;
    std::string base = table.substr(0, at);
    while (!base.empty() && (base.back() == '\n' || base.back() == ' ')) base.pop_back();
    return base + "\n";
}

std::string contextDependentTable(const std::string& baseTable, const engine::UnitInventory& baseInventory,
                                  const ContextGroupTable& groups, const std::vector<PhoneClusters>& clusters,
                                  std::vector<ContextUnit>& units, std::string* error) {
    std::string out = withoutGeneratedSection(baseTable);
    out += "\n";
    out += kGeneratedMarker;
    out += "\n# A phone's neighbour within its word falls into one of these context groups\n"
           "# (or is the word boundary \"#\"); each row maps a phone between two groups\n"
           "# to its context-dependent unit. Contexts without a row keep the phone's own\n"
           "# unit from the table above.\n";
    for (int g = 1; g < kContextGroups; ++g) {
        out += "class " + groups.names[g];
        for (const auto& phone : baseInventory.phones())
            if (groups.groupOfPhone[phone.id] == g) out += " " + phone.name;
        out += "\n";
    }
    uint16_t nextCode = 80;
    units.clear();
    for (const PhoneClusters& pc : clusters) {
        auto own = baseInventory.unitOf(pc.phone, std::nullopt, std::nullopt);
        // Without context the boundary rows apply, so ask for the "* *" row directly.
        std::optional<uint16_t> fallbackCode;
        for (const auto& row : baseInventory.rows())
            if (row.phone == pc.phone && row.left.kind == engine::UnitInventory::Context::Kind::Any &&
                row.right.kind == engine::UnitInventory::Context::Kind::Any) {
                fallbackCode = row.unit;
                break;
            }
        if (!fallbackCode) fallbackCode = own;
        if (!fallbackCode) {
            if (error) *error = "phone without a unit in the base table";
            return {};
        }
        std::vector<int> cellCount(pc.clusterCount, 0);
        for (int c : pc.unitOfCell) ++cellCount[c];
        const int largest = static_cast<int>(std::max_element(cellCount.begin(), cellCount.end()) - cellCount.begin());
        std::vector<uint16_t> codeOf(pc.clusterCount);
        for (int k = 0; k < pc.clusterCount; ++k) {
            if (k == largest) {
                codeOf[k] = *fallbackCode;
            } else {
                if (nextCode >= engine::kUnitCodeLimit) {
                    if (error) *error = "more context-dependent units than unit codes";
                    return {};
                }
                codeOf[k] = nextCode++;
            }
            units.push_back({pc.phone, k, codeOf[k]});
        }
        const std::string name(baseInventory.phoneName(pc.phone));
        for (int l = 0; l < kContextGroups; ++l) {
            for (int r = 0; r < kContextGroups; ++r) {
                const int k = pc.unitOfCell[cellOf(l, r)];
                if (k == largest) continue;
                out += name + " " + (l == 0 ? std::string("#") : groups.names[l]) + " " +
                       (r == 0 ? std::string("#") : groups.names[r]) + " -> " + std::to_string(codeOf[k]) + "\n";
            }
        }
    }
    return out;
}

}  // namespace lexaro::amtrain
