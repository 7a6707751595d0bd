#pragma once
// The engine's registered clients: at most 19, ids and windows in two
// parallel arrays, and the owner the engine polls and reports to.

#include <array>
#include <cstdint>

namespace lexaro::engine {

class ClientTable {
public:
    static constexpr int kSlots = 19;

    // Adds a client; its id (the current count), or -1 when the table is full.
    int add(uint32_t window);
    // Removes a client, keeping the others' ids and windows paired. Removing
    // the owner leaves the engine without one. False for an unknown id.
    bool remove(int id);
    // Makes a registered client the owner; ids that are -1, unknown or
    // already the owner change nothing.
    void setOwner(int id);

    int count() const { return count_; }
    int ownerId() const { return ownerId_; }
    uint32_t ownerWindow() const { return ownerWindow_; }
    int idAt(int slot) const { return ids_[slot]; }
    uint32_t windowAt(int slot) const { return windows_[slot]; }

private:
    int slotOf(int id) const;

    int count_ = 0;
    std::array<int, kSlots> ids_{};
    std::array<uint32_t, kSlots> windows_{};
    int ownerId_ = -1;
    uint32_t ownerWindow_ = 0;
};

}  // namespace lexaro::engine
