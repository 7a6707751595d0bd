/*
 * Classifies the device screen by size and platform and maps a form to the main window's dialog
 * layout.
 */
#include "app/skin/screen_form.h"

#include "platform/device.h"
#include "platform/text.h"

namespace lexaro::app {

bool ScreenForm::smartphone() const {
    return (width == 240 || width == 320) &&
           lexaro::platform::equalsIgnoreAsciiCase(platform, u"Smartphone");
}

ScreenForm currentScreenForm() {
    auto config = platform::screenConfig();
    return {config.width, config.height, config.platform};
}

int mainWindowDialogId(const ScreenForm& form) {
    // The tests run in this order, so a 240 x 240 Smartphone screen gets 245, not the square 250.
    if (form.small()) return 430;
    if (form.smartphone()) return form.landscape() ? 383 : 245;
    if (form.square()) return 250;
    if (form.highResolution()) return form.landscape() ? 480 : 475;
    return form.landscape() ? 247 : 102;
}

}  // namespace lexaro::app
