#pragma once
// `CLXMainDlg`, the main window: the list of services, the main menu, the
// About box, the voice commands, and the place where the speech engine's
// messages arrive (it is the engine's owner) and are routed to the page in
// front.

#include <QLabel>
#include <QTreeWidget>

#include <vector>

#include "app/lx_page.h"
#include "app/strings/interface_languages.h"

namespace lexaro::app {

class SkinnedControl;

struct ServiceRow {
    long title;    // interface string of the title
    long comment;  // interface string of the comment
    int value;     // row value
    uint16_t command;
};

// The nine rows in their order.
const std::vector<ServiceRow>& serviceRows();
// The command a row value stands for.
uint16_t commandOfRowValue(int value);

struct VoiceCommand {
    const char16_t* phrase;
    uint16_t command;
};
// The main window's ten voice commands, in the order they are offered.
const std::vector<VoiceCommand>& mainVoiceCommands();

class CLXMainDlg : public LxPage {
    Q_OBJECT
public:
    static constexpr uint16_t kList = 1012;
    static constexpr uint16_t kExitButton = 318;
    static constexpr uint16_t kMenu = 999;
    static constexpr uint16_t kAbout = 32775;
    static constexpr uint16_t kCloseProgram = 1002;
    static constexpr uint16_t kSelectFirstRow = 248;
    static constexpr uint16_t kSkin1 = 1457;
    static constexpr uint16_t kSkin2 = 1458;
    static constexpr uint16_t kSetup = 32771;

    CLXMainDlg(QWidget* parent = nullptr);
    ~CLXMainDlg() override;

    // The main window's own voice callback.
    VoiceCallback voiceCallback();

    QTreeWidget* list() const { return list_; }
    // The service a command opens (a page of its own, or the placeholder).
    void openService(uint16_t command);

protected:
    void onInitDialog() override;
    int32_t onMessage(uint32_t message, uint32_t wParam, uint32_t lParam) override;
    bool onCommand(uint16_t id, uint16_t code) override;
    void onKeyDown(uint8_t key) override;
    void onHotKey(int id, uint8_t key) override;
    void onSize(int width, int height) override;
    void onTimer(uint32_t id) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void registerWithEngine();
    void watchEngine();
    void fillList();
    void layoutControls();
    void handleButtonKey(int32_t key, bool keyDown);
    void showMenu();
    void confirmExit();
    void showAbout();
    void chooseInterfaceLanguage(int command);
    void chooseSkin(int number);
    void setLabelTexts();
    void activateSelectedRow();

    QTreeWidget* list_;
    // The engine window this program registered with (or tried to): when
    // it goes, speech is off; when an engine window appears, it registers.
    uint32_t engineSeen_ = 0;
    SkinnedControl* exit_;
    SkinnedControl* menu_;
    SkinnedControl* about_;
    std::vector<InterfaceLanguage> languages_;
};

}  // namespace lexaro::app
