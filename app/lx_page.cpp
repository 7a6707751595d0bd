/*
 * Wraps page opening and message boxes so that the assigned buttons are released as hotkeys while
 * another window is in front, then taken back. Registration follows the page's life: onInitDialog
 * registers and onEndModal releases.
 */
#include "app/lx_page.h"

#include "app/lx_app.h"
#include "app/settings/app_settings.h"
#include "platform/message_box.h"

namespace lexaro::app {

LxPage::LxPage(const QString& title, QWidget* parent) : platform::ui::Page(title, parent) {}

void LxPage::onInitDialog() { registerButtonHotkeys(); }

void LxPage::onEndModal() { unregisterButtonHotkeys(); }

void LxPage::registerButtonHotkeys() {
    // Pages that called leaveButtonsToControls register nothing here.
    if (takesButtons_) hotkeys_.registerFor(hwnd(), settings::appSettings().buttons);
}

void LxPage::unregisterButtonHotkeys() { hotkeys_.unregisterAll(); }

int LxPage::openPage(platform::ui::Page& page, VoiceCallback callback) {
    unregisterButtonHotkeys();
    int result = CLXApp::instance().runPage(page, std::move(callback));
    // The hotkeys come back only if this page is still running; a page that ended while the nested
    // one ran stays released.
    if (running()) registerButtonHotkeys();
    return result;
}

int LxPage::messageBox(const std::u16string& text, const std::u16string& caption, uint32_t flags) {
    unregisterButtonHotkeys();
    int answer = platform::messageBox(text, caption, flags);
    if (running()) registerButtonHotkeys();
    return answer;
}

}  // namespace lexaro::app
