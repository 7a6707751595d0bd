#pragma once
// A page of LX: a toolkit page that registers its assigned buttons as
// hotkeys while it is in front, and opens further pages the same way every
// page does: save the voice target, install the new page and its callback,
// run it modally, restore the target (with the opener's hotkeys released
// while the further page runs).

#include "app/settings/button_hotkeys.h"
#include "app/voice_target.h"
#include "platform/ui/page.h"

namespace lexaro::app {

class LxPage : public platform::ui::Page {
    Q_OBJECT
public:
    explicit LxPage(const QString& title = {}, QWidget* parent = nullptr);

    // Runs `page` modally above this one with `callback` as the voice
    // callback (none: the page installs its own, or takes no voice).
    int openPage(platform::ui::Page& page, VoiceCallback callback = {});
    // Runs a message box with this page's hotkeys released.
    int messageBox(const std::u16string& text, const std::u16string& caption, uint32_t flags);

    void registerButtonHotkeys();
    void unregisterButtonHotkeys();

protected:
    // Dialogs (questions, setup, the About box) leave the buttons to their
    // own controls, so the joystick moves in their lists and presses their
    // buttons; only pages take them as hotkeys.
    void leaveButtonsToControls() { takesButtons_ = false; }
    // Registers the hotkeys; pages that override call it.
    void onInitDialog() override;
    // Gives the hotkeys up when the page closes.
    void onEndModal() override;

private:
    settings::ButtonHotkeys hotkeys_;
    bool takesButtons_ = true;
};

}  // namespace lexaro::app
