#pragma once
// The handheld's keys: virtual-key codes, the device-wide asynchronous key
// state (any program can ask whether a key is down right now, so the
// engine sees the push-to-talk key held in the main program's window),
// system hotkeys, and the game-input takeover of all hardware buttons.

#include <cstdint>
#include <optional>

#include "platform/window_system.h"

namespace lexaro::platform {

namespace vk {
constexpr uint8_t kBack = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kReturn = 0x0D;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kSpace = 0x20;
constexpr uint8_t kLeft = 37;
constexpr uint8_t kUp = 38;
constexpr uint8_t kRight = 39;
constexpr uint8_t kDown = 40;
constexpr uint8_t kLeftWin = 91;
constexpr uint8_t kF1 = 112;  // first soft key
constexpr uint8_t kF2 = 113;  // second soft key
constexpr uint8_t kRecord = 0xC5;  // the handheld's Record button
// Application buttons of a handheld (the shell's hardware keys 0xC1..0xC4).
constexpr uint8_t kApp1 = 0xC1;
constexpr uint8_t kApp2 = 0xC2;
constexpr uint8_t kApp3 = 0xC3;
constexpr uint8_t kApp4 = 0xC4;
}  // namespace vk

constexpr uint32_t kModWin = 0x0008;  // the modifier the pages register hotkeys with

// Device-wide key state.
void setKeyDown(uint8_t key, bool down);
bool isKeyDown(uint8_t key);
// 0x8000 when the key is down, plus bit 0 when it was pressed since the
// previous query (the query clears that bit).
int16_t asyncKeyState(int key);

// System hotkeys of this program's windows. While a window holds a hotkey,
// pressing that key posts WM_HOTKEY (wParam = id, lParam = modifiers in the
// low word and the key in the high word) to it instead of a key message.
bool registerHotKey(Hwnd window, int id, uint32_t modifiers, uint32_t key);
bool unregisterHotKey(Hwnd window, int id);
struct HotKey {
    Hwnd window;
    int id;
    uint32_t modifiers;
    uint32_t key;
};
std::optional<HotKey> hotKeyOf(uint32_t key);

// Game input: while open, every key goes to the focus window as a plain key
// message, hotkeys included.
void gxOpenInput();
void gxCloseInput();
bool gxInputOpen();

// The emulated keyboard: a key went down or up while `focus` had the focus.
// Updates the key state and posts WM_HOTKEY or WM_KEYDOWN/WM_KEYUP.
void deliverKey(Hwnd focus, uint8_t key, bool down);

}  // namespace lexaro::platform
