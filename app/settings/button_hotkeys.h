#pragma once
// The assigned buttons as system hotkeys of one window: every action but
// "Recognize speech" (the engine holds that key) with a key, plus the
// second soft key, each registered with the key code as hotkey id and key
// and the modifier 8. A page registers when it is initialised and while no
// further dialog runs on top of it.

#include <cstdint>
#include <vector>

#include "app/settings/button_assignments.h"
#include "platform/window_system.h"

namespace lexaro::settings {

// The keys a window registers for these assignments, without duplicates.
std::vector<int32_t> buttonHotkeyKeys(const ButtonAssignments& buttons);

class ButtonHotkeys {
public:
    ButtonHotkeys() = default;
    ~ButtonHotkeys() { unregisterAll(); }
    ButtonHotkeys(const ButtonHotkeys&) = delete;
    ButtonHotkeys& operator=(const ButtonHotkeys&) = delete;

    // Registers the buttons for `window` (replacing what this object held).
    void registerFor(platform::Hwnd window, const ButtonAssignments& buttons);
    // Removes exactly the hotkeys registered last, even if the assignments
    // changed since.
    void unregisterAll();
    const std::vector<int32_t>& registeredKeys() const { return keys_; }

private:
    platform::Hwnd window_ = 0;
    std::vector<int32_t> keys_;
};

}  // namespace lexaro::settings
