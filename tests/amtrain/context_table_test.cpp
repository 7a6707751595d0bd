/*
 * Checks how the context-dependent unit table is built. A base table is parsed into an inventory,
 * ContextGroupTable gives each phone a context group, and contextDependentTable turns per-phone
 * cluster maps into new table text plus a ContextUnit list. The written text is parsed back, and
 * looking up a phone with its neighbours must give the code of the right cluster. Writing the
 * table twice must give the same text, and a phone that falls in no group must be named in the
 * error.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/amtrain/context_clustering.h"

namespace lexaro::amtrain {
namespace {

// A unit table in the engine's format with a few phones.
const char* kBaseTable = R"(# test table
pause 79
placeholder 1
phone AA 0
phone B 1
phone D 2
phone IY 3
phone K 4
phone L 5
phone M 6
phone N 7
phone P 8
phone R 9
phone S 10
phone SH 11
phone T 12
phone TH 13
phone UW 14
phone AH 15
AA * * -> 10
B * * -> 11
D * * -> 12
IY * * -> 13
K * * -> 14
L * * -> 15
M * * -> 16
N * * -> 17
P * * -> 18
R * * -> 19
S * * -> 20
SH * * -> 21
T * * -> 22
TH * * -> 23
UW * * -> 24
AH * * -> 25
)";

// Parses table text into an inventory. A failed parse records a test failure with the parser's
// message and returns an empty inventory, so the test can still go on.
engine::UnitInventory inventoryOf(const std::string& text) {
    std::string error;
    auto inventory = engine::UnitInventory::parse(text, &error);
    EXPECT_TRUE(inventory) << error;
    return inventory ? *inventory : engine::UnitInventory{};
}

TEST(ContextTable, EveryCellMapsToItsClusterThroughTheWrittenTable) {
    const auto base = inventoryOf(kBaseTable);
    std::string error;
    // An empty error means forInventory found nothing to report for the base table, since every
    // phone in it has a group.
    auto groups = ContextGroupTable::forInventory(base, &error);
    EXPECT_TRUE(error.empty()) << error;
    const PhoneId aa = *base.phoneByName("AA");
    const PhoneId t = *base.phoneByName("T");

    // AA: three clusters by its left neighbour (boundary / labial / the rest);
    // every other phone keeps one unit.
    std::vector<PhoneClusters> clusters;
    for (const auto& phone : base.phones()) {
        PhoneClusters pc;
        pc.phone = phone.id;
        // unitOfCell has one entry per (left group, right group) cell, and 0 means cluster 0.
        // Every phone other than AA therefore keeps all its cells in one cluster.
        pc.unitOfCell.assign(kContextCells, 0);
        if (phone.id == aa) {
            pc.clusterCount = 3;
            // Only the left group decides the cluster. Group 0 is the boundary (no left neighbour,
            // as the cases below show) and goes to cluster 1, B's group goes to 2, and every other
            // left group goes to 0.
            for (int l = 0; l < kContextGroups; ++l)
                for (int r = 0; r < kContextGroups; ++r)
                    pc.unitOfCell[cellOf(l, r)] = l == 0 ? 1 : l == groups.groupOf(*base.phoneByName("B")) ? 2 : 0;
        }
        clusters.push_back(pc);
    }
    std::vector<ContextUnit> units;
    // Returns the new table text and fills units with one entry per generated unit. An empty
    // result means failure, with the reason in error.
    const std::string table = contextDependentTable(kBaseTable, base, groups, clusters, units, &error);
    ASSERT_FALSE(table.empty()) << error;
    const auto cd = inventoryOf(table);

    // The largest cluster keeps the phone's own code; the others get new codes.
    std::map<int, uint16_t> codeOfCluster;
    // Cluster 0 covers every left group except two, so it should keep AA's base code 10. Clusters
    // 1 and 2 must get distinct codes at or above 80, past the pause code 79.
    for (const auto& u : units)
        if (u.phone == aa) codeOfCluster[u.cluster] = u.code;
    ASSERT_EQ(codeOfCluster.size(), 3u);
    EXPECT_EQ(codeOfCluster[0], 10);
    EXPECT_GE(codeOfCluster[1], 80);
    EXPECT_GE(codeOfCluster[2], 80);
    EXPECT_NE(codeOfCluster[1], codeOfCluster[2]);

    const PhoneId b = *base.phoneByName("B"), m = *base.phoneByName("M"), s = *base.phoneByName("S");
    struct Case {
        std::optional<PhoneId> left, right;
        int cluster;
    };
    // Each case gives AA's neighbours and the cluster expected. No left neighbour gives 1 whatever
    // the right is; B or M on the left gives 2, so M is in B's group; S or T on the left gives 0.
    for (const Case& c : std::vector<Case>{{std::nullopt, t, 1},
                                           {std::nullopt, std::nullopt, 1},
                                           {b, t, 2},
                                           {m, std::nullopt, 2},
                                           {s, t, 0},
                                           {t, std::nullopt, 0}}) {
        EXPECT_EQ(cd.unitOf(aa, c.left, c.right), codeOfCluster[c.cluster])
            << "left " << (c.left ? int(*c.left) : -1) << " right " << (c.right ? int(*c.right) : -1);
    }
    // A phone with one cluster maps as before, in any context.
    EXPECT_EQ(cd.unitOf(t, aa, std::nullopt), 22);
    EXPECT_EQ(cd.unitOf(t, std::nullopt, s), 22);
}

// Every phone gets two clusters here. Only the cell with the boundary on both sides, cellOf(0, 0),
// goes to cluster 1.
TEST(ContextTable, WritingAgainReplacesTheGeneratedSection) {
    const auto base = inventoryOf(kBaseTable);
    std::string error;
    auto groups = ContextGroupTable::forInventory(base, &error);
    std::vector<PhoneClusters> clusters;
    for (const auto& phone : base.phones()) {
        PhoneClusters pc;
        pc.phone = phone.id;
        pc.unitOfCell.assign(kContextCells, 0);
        pc.unitOfCell[cellOf(0, 0)] = 1;
        pc.clusterCount = 2;
        clusters.push_back(pc);
    }
    std::vector<ContextUnit> units;
    const std::string once = contextDependentTable(kBaseTable, base, groups, clusters, units, &error);
    // Feeding the output back in must replace its generated section rather than add a second one,
    // so both texts match.
    const std::string twice = contextDependentTable(once, base, groups, clusters, units, &error);
    EXPECT_EQ(once, twice);
    // Apart from the generated section, the output must equal the base table.
    EXPECT_EQ(withoutGeneratedSection(once), withoutGeneratedSection(kBaseTable));
}

TEST(ContextTable, PhonesOutsideEveryGroupAreReported) {
    // QQ gets a phone line and a unit row but belongs to no context group. Only the error text
    // matters, so the return value is dropped.
    const auto base = inventoryOf(std::string(kBaseTable) + "phone QQ 40\nQQ * * -> 30\n");
    std::string error;
    ContextGroupTable::forInventory(base, &error);
    EXPECT_NE(error.find("QQ"), std::string::npos) << error;
}

}  // namespace
}  // namespace lexaro::amtrain
