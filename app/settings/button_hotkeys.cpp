/*
 * Chooses the keys the window registers as system hotkeys and remembers which registrations
 * succeeded, so that exactly those can be undone. buttonHotkeyKeys takes the key of each assigned
 * action except "Recognize speech", drops duplicates and appends F2. registerFor undoes the
 * earlier registrations first, then registers each key with the Win modifier, using the key code
 * as the hotkey id. Only the successful registrations are kept in keys_.
 */
#include "app/settings/button_hotkeys.h"

#include <algorithm>

#include "platform/keys.h"

namespace lexaro::settings {

std::vector<int32_t> buttonHotkeyKeys(const ButtonAssignments& buttons) {
    std::vector<int32_t> keys;
    auto add = [&](int32_t key) {
        // Unassigned actions (kNoKey) and repeated keys are skipped. F2 is added last unless an
        // action already uses it.
        if (key > 0 && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    };
    for (int a = 0; a < kButtonActionCount; ++a)
        if (a != kRecognizeSpeech) add(buttons.keyOfAction(a));
    add(platform::vk::kF2);
    return keys;
}

void ButtonHotkeys::registerFor(platform::Hwnd window, const ButtonAssignments& buttons) {
    unregisterAll();
    window_ = window;
    for (int32_t key : buttonHotkeyKeys(buttons))
        if (platform::registerHotKey(window, key, platform::kModWin, static_cast<uint32_t>(key))) keys_.push_back(key);
}

void ButtonHotkeys::unregisterAll() {
    // This uses the stored window_; afterwards the window is reset to 0 and the list emptied.
    for (int32_t key : keys_) platform::unregisterHotKey(window_, key);
    keys_.clear();
    window_ = 0;
}

}  // namespace lexaro::settings
