#pragma once
// The desktop keyboard as the handheld's keys. Arrows, Enter, Escape and
// the soft keys F1/F2 are themselves; the handheld's hardware buttons have
// desktop stand-ins:
//   F9        Record (the push-to-talk button; hold it while speaking)
//   F5..F8    application buttons 1..4
// The device window also shows the buttons for the mouse.

#include <cstdint>

namespace lexaro::platform::ui {

// The virtual-key code of a Qt key, or 0 when the handheld has no such key.
uint8_t virtualKeyOf(int qtKey);

// Keys that are the device's own buttons rather than text input: they always
// go to the program as key messages, never to the control with the focus.
bool isDeviceButton(uint8_t virtualKey);

}  // namespace lexaro::platform::ui
