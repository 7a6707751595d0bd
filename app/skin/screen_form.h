#pragma once
// Screen forms of the handheld: every page picks its dialog layout, skin
// file and skin part positions by these tests on the screen size and the
// platform type.

#include <string>

namespace lexaro::app {

struct ScreenForm {
    int width = 240;
    int height = 320;
    std::u16string platform = u"PocketPC";

    // A side of 800 pixels (480 x 800 or 800 x 480).
    bool highResolution() const { return width == 800 || height == 800; }
    bool wide640() const { return width == 640; }
    // 480 x 640 portrait ("VGA"): the standard portrait screen at twice the
    // pixels in each direction.
    bool vgaPortrait() const { return width == 480 && height == 640; }
    // 240 or 320 wide on the Smartphone platform (the name in any letter case).
    bool smartphone() const;
    bool small() const { return width == 176 || width == 220; }
    bool square() const { return width == height && width != 0; }
    bool landscape() const { return width > height; }
    bool portrait() const { return !landscape(); }
    // The factor of the main window's painting positions: 2 on high-
    // resolution and 640-wide screens, else 1. A 480 x 640 screen has the
    // density of a 640 x 480 one turned upright (twice that of 240 x 320),
    // so it gets 2 as well; with 1 the window would fill only its top-left
    // quarter.
    int factor() const { return highResolution() || wide640() || vgaPortrait() ? 2 : 1; }
};

// The form of the device's screen (registry, or LEXARO_SCREEN and
// LEXARO_PLATFORM for one run).
ScreenForm currentScreenForm();

// The main window's dialog layout for a form.
int mainWindowDialogId(const ScreenForm& form);

}  // namespace lexaro::app
