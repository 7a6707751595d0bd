/*
 * Tests the engine's client table, which pairs client ids with window handles: it holds at most 19
 * clients, keeps each id with its window when slots shift after a removal, reuses freed ids, and
 * keeps an owner that must name a client currently held.
 */
#include <gtest/gtest.h>

#include "engine/client_table.h"

using lexaro::engine::ClientTable;

TEST(ClientTable, NineteenClientsThenTheTwentiethIsRefusedWithoutTakingOwnership) {
    ClientTable t;
    // While nothing is freed, ids are handed out from 0 in insertion order; window 100 + i goes
    // with id i.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(t.add(100 + i), i);
    t.setOwner(4);
    // A full table returns -1 and leaves the owner unchanged; setOwner(-1) is ignored as well.
    EXPECT_EQ(t.add(999), -1);
    t.setOwner(-1);
    EXPECT_EQ(t.ownerId(), 4);
    EXPECT_EQ(t.ownerWindow(), 104u);
    EXPECT_EQ(t.count(), 19);
}

TEST(ClientTable, RemovingAMiddleClientKeepsIdsAndWindowsPaired) {
    ClientTable t;
    for (int i = 0; i < 4; ++i) t.add(100 + i);
    // Removal closes the gap: slots 0 to 2 now hold ids 0, 2 and 3, each still with its own
    // window.
    ASSERT_TRUE(t.remove(1));
    ASSERT_EQ(t.count(), 3);
    const int ids[] = {0, 2, 3};
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(t.idAt(slot), ids[slot]);
        EXPECT_EQ(t.windowAt(slot), 100u + ids[slot]);
    }
    // An id no longer held, or -1, can't be removed, and remove returns false.
    EXPECT_FALSE(t.remove(1));
    EXPECT_FALSE(t.remove(-1));
}

TEST(ClientTable, RemovingTheOwnerLeavesNoOwnerUntilOneIsChosen) {
    ClientTable t;
    t.add(100);
    t.add(101);
    t.setOwner(1);
    ASSERT_TRUE(t.remove(1));
    EXPECT_EQ(t.ownerId(), -1);
    EXPECT_EQ(t.ownerWindow(), 0u);
    t.setOwner(7);  // unknown: nothing
    EXPECT_EQ(t.ownerId(), -1);
    t.setOwner(0);
    EXPECT_EQ(t.ownerWindow(), 100u);
}

TEST(ClientTable, ANewClientAfterARemovalNeverSharesAnIdStillHeld) {
    ClientTable t;
    t.add(100);
    t.add(101);
    t.add(102);
    t.remove(0);
    // The freed id is reused, so ids stay unique even though the count now equals an id still in
    // use.
    const int id = t.add(103);
    EXPECT_EQ(id, 0);  // the freed id, not the count (2, still held by 102)
    t.setOwner(2);
    EXPECT_EQ(t.ownerWindow(), 102u);
    t.setOwner(id);
    EXPECT_EQ(t.ownerWindow(), 103u);
    EXPECT_TRUE(t.remove(2));
    t.setOwner(1);
    EXPECT_EQ(t.ownerWindow(), 101u);  // removing 2 took 102 only
}
