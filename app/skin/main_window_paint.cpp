/*
 * Places the main window's skin parts by screen form: mainWindowPaintList picks a background set
 * for high-resolution landscape, other landscape or portrait screens, then appends the microphone
 * indicator at mainWindowMicrophonePosition, so it is drawn last, over the background.
 */
#include "app/skin/main_window_paint.h"

namespace lexaro::app {

PixelPoint mainWindowMicrophonePosition(const ScreenForm& form) {
    // Square and landscape screens are the low ones, whose bar sits higher.
    const bool low = form.square() || form.landscape();
    if (form.factor() == 2) {
        // The bar sits at the bottom of these screens as on the others, at
        // twice the size, so the indicator follows it there.
        return {form.width / 2 - 4, form.height - (low ? 28 : 48)};
    }
    if (form.small()) return {form.width / 2 - 2, form.height - 24};
    // 240 x 320 gives (118, 296); 320 x 240 gives (158, 226).
    return {form.width / 2 - 2, low ? 226 : 296};
}

std::vector<PartPlacement> mainWindowPaintList(const ScreenForm& form, bool microphoneOn) {
    const int f = form.factor();
    std::vector<PartPlacement> list;
    if (form.landscape() && form.highResolution()) {
        // These x offsets are fixed, not scaled by f; the middle piece is drawn twice and the
        // crest, drawn after it, lies on top; 235 * f is 470.
        list = {{kPartMainHighResLandscapeLeft, 0, 0},
                {kPartMainHighResLandscapeMiddle, 440, 0},
                {kPartMainHighResLandscapeMiddle, 550, 0},
                {kPartMainLandscapeRight, 750, 0},
                {kPartMainHighResLandscapeCrest, 460, 0},
                {kPartMainHighResLandscapeBottomLeft, 0, 235 * f},
                {kPartMainHighResLandscapeBottomRight, 400, 235 * f}};
    } else if (form.landscape()) {
        // 640 x 480 (f = 2) puts the middle at 462, the right at 590 and the bottom edge at 470.
        list = {{kPartMainLandscapeLeft, 0, 0},
                {kPartMainLandscapeMiddle, 231 * f, 0},
                {kPartMainLandscapeRight, 295 * f, 0},
                {kPartMainLandscapeBottomEdge, 0, 235 * f}};
    } else {
        list = {{kPartMainBackground, 0, 0}};
        if (form.highResolution()) {
            list.push_back({kPartMainBottomPanelHighRes, 0, 625});
        } else if (form.square()) {
            list.push_back({kPartMainBottomEdge, 0, 235});
        } else {
            // 240 x 320 gives 314, 480 x 640 gives 628.
            list.push_back({kPartMainBottomEdge, 0, 314 * f});
        }
    }
    PixelPoint mic = mainWindowMicrophonePosition(form);
    list.push_back({microphoneOn ? kPartMicrophoneOn : kPartMicrophoneOff, mic.x, mic.y});
    return list;
}

}  // namespace lexaro::app
