#include "engine/client_table.h"

namespace lexaro::engine {

int ClientTable::slotOf(int id) const {
    for (int i = 0; i < count_; ++i)
        if (ids_[i] == id) return i;
    return -1;
}

int ClientTable::add(uint32_t window) {
    if (count_ >= kSlots) return -1;
    // The smallest id nobody holds: the count while no client in the middle
    // has left, and never the id of a client still registered (an owner
    // change or removal by id would otherwise reach the wrong client).
    int id = 0;
    while (slotOf(id) >= 0) ++id;
    ids_[count_] = id;
    windows_[count_] = window;
    ++count_;
    return id;
}

bool ClientTable::remove(int id) {
    if (id == -1) return false;
    if (id == ownerId_) {
        ownerId_ = -1;
        ownerWindow_ = 0;
    }
    int slot = slotOf(id);
    if (slot < 0) return false;
    for (int i = slot; i + 1 < count_; ++i) {
        ids_[i] = ids_[i + 1];
        windows_[i] = windows_[i + 1];
    }
    ids_[count_ - 1] = -1;
    windows_[count_ - 1] = 0;
    --count_;
    return true;
}

void ClientTable::setOwner(int id) {
    if (id == -1 || id == ownerId_) return;
    int slot = slotOf(id);
    if (slot < 0) return;
    ownerId_ = id;
    ownerWindow_ = windows_[slot];
}

}  // namespace lexaro::engine
