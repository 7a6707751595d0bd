#pragma once
// What the engine's parts share during a poll: the state flags, the shared
// area, the owner they report to and the dialog's display.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_state.h"
#include "enginelink/hypo_area.h"

namespace lexaro::engine {

// The engine's side of the messages to its owner window.
class OwnerLink {
public:
    virtual ~OwnerLink() = default;
    // Empties the area and asks the owner to fill it (VXM_FILLAREA); returns
    // HypoCommand afterwards. Without a live owner the area is left alone
    // and the result is 0 (no phrases).
    virtual uint32_t poll() = 0;
    virtual bool hasOwner() = 0;
    virtual void result(uint32_t code) = 0;               // VXM_RESULT
    virtual void micState(bool on) = 0;                   // VXM_MICSTATE, when the owner exists
    virtual void status(std::u16string_view text) = 0;    // the owner's navigation-bar text
};

// The engine dialog's own display.
class EngineDisplay {
public:
    virtual ~EngineDisplay() = default;
    virtual void setRecordingIndicator(bool recording) = 0;  // "R" or blank
    virtual void setResultLine(std::u16string_view text) = 0;
    virtual void appendResultLine(std::u16string_view text) = 0;
    virtual void setSuggestions(const std::vector<std::u16string>& ranked) = 0;
    virtual void refresh() = 0;
};

struct EngineContext {
    EngineState& state;
    enginelink::HypoArea area;
    OwnerLink& owner;
    EngineDisplay& display;
};

}  // namespace lexaro::engine
