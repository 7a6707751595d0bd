#pragma once
// Per-process state of a client: the engine window found last, the mapped
// shared area, the largest recording handed out. Internal to the client
// functions; tests reach it to inspect the area.

#include <cstdint>
#include <memory>

#include "enginelink/hypo_area.h"
#include "platform/shared_memory.h"

namespace lexaro::enginelink {

// Ten times a built-in base of 300 bytes.
inline constexpr uint32_t kMaxClientRecording = 3000;

struct ClientState {
    uint32_t engineWindow = 0;
    std::unique_ptr<platform::SharedArea> area;

    HypoArea view() {
        return area ? HypoArea(area->data(), area->size()) : HypoArea(nullptr, 0);
    }
};

ClientState& clientState();

}  // namespace lexaro::enginelink
