#pragma once
// Context-dependent units. A phone's neighbours within its word fall into a
// few context groups (by place of articulation for consonants, by tongue
// position for vowels, plus the word boundary), giving a grid of left x
// right cells per phone. For each phone a decision tree, grown greedily
// across all phones by the gain in likelihood of single-Gaussian state
// models, merges the cells into units; every unit has states of its own, as
// many as its phone's context-independent unit. The result is written into the unit table as class rows, so that the
// dictionary builder and the letter-to-sound converter map every phone in
// every context to one of the trained units.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/dictionary/unit_inventory.h"
#include "tools/amtrain/hmm_set.h"
#include "tools/amtrain/utterance_set.h"

namespace lexaro::amtrain {

constexpr int kContextGroups = 12;  // group 0 is the word boundary
constexpr int kContextCells = kContextGroups * kContextGroups;

struct ContextGroupTable {
    std::array<std::string, kContextGroups> names;  // class names; [0] unused
    std::array<int, 256> groupOfPhone{};            // by phone byte; -1: none
    // Builds the groups from the inventory's phone names; empty `error` on success.
    static ContextGroupTable forInventory(const engine::UnitInventory& inventory, std::string* error);
    int groupOf(std::optional<PhoneId> phone) const { return phone ? groupOfPhone[*phone] : 0; }
};

inline int cellOf(int leftGroup, int rightGroup) { return leftGroup * kContextGroups + rightGroup; }

// Single-Gaussian statistics of the states of each phone in each cell.
struct CellStatistics {
    struct Sums {
        double frames = 0;
        FeatureVector sum{};
        FeatureVector squares{};
    };
    // [phone byte][cell][state]
    std::vector<std::array<std::array<Sums, kStatesPerUnit>, kContextCells>> cells;
    std::array<int, 256> statesOfPhone{};  // by phone byte
    CellStatistics() : cells(256) {}
};

// Gathers the statistics from alignments made with context-independent
// units (chain = pause + each phone's states + pause; a phone has
// `statesOfPhone[phone]` states).
CellStatistics gatherCellStatistics(const std::vector<Utterance>& utterances,
                                    const std::vector<std::vector<int>>& positions, const ContextGroupTable& groups,
                                    int edgeStates, const std::array<int, 256>& statesOfPhone);

struct ClusteringOptions {
    int maxUnits = 600;             // all phones together
    double minFramesPerState = 120;  // in every state of every unit
    double minGain = 400;            // in log-likelihood
    FeatureVector varianceFloor{};
};

struct PhoneClusters {
    PhoneId phone = 0;
    std::vector<int> unitOfCell;  // per cell: the index of its cluster
    int clusterCount = 1;
};

std::vector<PhoneClusters> clusterContexts(const CellStatistics& stats, const engine::UnitInventory& inventory,
                                           const ClusteringOptions& options);

struct ContextUnit {
    PhoneId phone = 0;
    int cluster = 0;
    uint16_t code = 0;
};

// The unit table: `baseTable` (the context-independent table, without any
// earlier generated section) followed by the generated classes and rows.
// The largest cluster of each phone keeps the phone's own code; the others
// get codes from 80 up. `units` receives every cluster's code.
std::string contextDependentTable(const std::string& baseTable, const engine::UnitInventory& baseInventory,
                                  const ContextGroupTable& groups, const std::vector<PhoneClusters>& clusters,
                                  std::vector<ContextUnit>& units, std::string* error);

// The table text before the generated section, if any.
std::string withoutGeneratedSection(const std::string& table);

}  // namespace lexaro::amtrain
