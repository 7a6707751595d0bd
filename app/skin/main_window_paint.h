#pragma once
// What the main window paints, by screen form: the skin parts of its
// background and the microphone indicator, in drawing order.

#include <vector>

#include "app/skin/screen_form.h"
#include "app/skin/skin_layout.h"

namespace lexaro::app {

struct PartPlacement {
    int part = kPartNone;
    int x = 0;
    int y = 0;
    bool operator==(const PartPlacement&) const = default;
};

// The background parts, then the microphone indicator (part 96 while the
// microphone is on, 97 while it is off).
std::vector<PartPlacement> mainWindowPaintList(const ScreenForm& form, bool microphoneOn);

// Where the microphone indicator goes: in the middle of the soft-key bar.
PixelPoint mainWindowMicrophonePosition(const ScreenForm& form);

}  // namespace lexaro::app
