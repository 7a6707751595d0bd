/*
 * Keeps key state in a device-wide shared memory area and hotkeys in a per-process table, and
 * deliverKey joins them. It updates the shared state, then sends a key-down to the window holding
 * that key as a hotkey, or sends the key to the focus window. The focus window gets it when game
 * input is open, no live hotkey matches, or the key went up. The shared area is reopened whenever
 * the device scope changes. Its bytes are accessed as atomics because other processes read and
 * write them at the same time.
 */
#include "platform/keys.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device_root.h"
#include "platform/shared_memory.h"

namespace lexaro::platform {

namespace {

// Layout of the shared key-state area: 256 "down" bytes, then 256 "pressed
// since the last query" bytes.
constexpr size_t kKeyStateBytes = 512;

uint8_t* keyState() {
    static std::mutex mutex;
    static std::unique_ptr<SharedArea> area;
    static std::string scope;
    std::lock_guard lock(mutex);
    std::string now = deviceScope();
    // Reopening on a changed scope makes a process follow the current device's keys; if the open
    // fails, area stays null and every caller treats the key state as absent.
    if (!area || scope != now) {
        area.reset();
        area = SharedArea::openOrCreate("KeyState", kKeyStateBytes);
        scope = now;
    }
    return area ? area->data() : nullptr;
}

struct HotKeyTable {
    std::mutex mutex;
    std::vector<HotKey> keys;
    bool gxOpen = false;
};

HotKeyTable& hotKeys() {
    static HotKeyTable table;
    return table;
}

}  // namespace

void setKeyDown(uint8_t key, bool down) {
    uint8_t* state = keyState();
    if (!state) return;
    auto* flag = reinterpret_cast<std::atomic<uint8_t>*>(state + key);
    auto* pressed = reinterpret_cast<std::atomic<uint8_t>*>(state + 256 + key);
    flag->store(down ? 1 : 0);
    // The pressed byte is set only here and cleared only by asyncKeyState, so a press between two
    // queries is still reported once even if the key is already up again.
    if (down) pressed->store(1);
}

bool isKeyDown(uint8_t key) {
    uint8_t* state = keyState();
    return state && reinterpret_cast<std::atomic<uint8_t>*>(state + key)->load() != 0;
}

int16_t asyncKeyState(int key) {
    if (key < 0 || key > 255) return 0;
    uint8_t* state = keyState();
    if (!state) return 0;
    bool down = reinterpret_cast<std::atomic<uint8_t>*>(state + key)->load() != 0;
    // exchange reads and clears in one step, so two concurrent queries cannot both report the same
    // press; a key that is down and newly pressed gives 0x8001.
    bool pressed = reinterpret_cast<std::atomic<uint8_t>*>(state + 256 + key)->exchange(0) != 0;
    return static_cast<int16_t>((down ? 0x8000 : 0) | (pressed ? 1 : 0));
}

bool registerHotKey(Hwnd window, int id, uint32_t modifiers, uint32_t key) {
    auto& t = hotKeys();
    std::lock_guard lock(t.mutex);
    for (const auto& h : t.keys)
        if (h.key == key && h.window != window) return false;  // someone else holds it
    // Registering again with the same window and id replaces that entry, so a window can change
    // the key or modifiers behind one id.
    std::erase_if(t.keys, [&](const HotKey& h) { return h.window == window && h.id == id; });
    t.keys.push_back({window, id, modifiers, key});
    return true;
}

bool unregisterHotKey(Hwnd window, int id) {
    auto& t = hotKeys();
    std::lock_guard lock(t.mutex);
    return std::erase_if(t.keys, [&](const HotKey& h) { return h.window == window && h.id == id; }) > 0;
}

std::optional<HotKey> hotKeyOf(uint32_t key) {
    auto& t = hotKeys();
    std::lock_guard lock(t.mutex);
    for (const auto& h : t.keys)
        if (h.key == key) return h;
    return std::nullopt;
}

void gxOpenInput() {
    std::lock_guard lock(hotKeys().mutex);
    hotKeys().gxOpen = true;
}

void gxCloseInput() {
    std::lock_guard lock(hotKeys().mutex);
    hotKeys().gxOpen = false;
}

bool gxInputOpen() {
    std::lock_guard lock(hotKeys().mutex);
    return hotKeys().gxOpen;
}

void deliverKey(Hwnd focus, uint8_t key, bool down) {
    setKeyDown(key, down);
    if (down && !gxInputOpen()) {
        // A hotkey whose window no longer exists is passed over, and the key falls through to the
        // focus window.
        if (auto h = hotKeyOf(key); h && isWindow(h->window)) {
            postMessage(h->window, WM_HOTKEY, static_cast<uint32_t>(h->id),
                        makeLong(static_cast<uint16_t>(h->modifiers), static_cast<uint16_t>(h->key)));
            return;
        }
    }
    if (focus) postMessage(focus, down ? WM_KEYDOWN : WM_KEYUP, key, 0);
}

}  // namespace lexaro::platform
