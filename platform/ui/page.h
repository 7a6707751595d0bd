#pragma once
// A page: one of the program's modal dialogs, shown on the device screen.
// Each page is a platform window with a message procedure, so commands,
// keys, hotkeys, timers and the engine's messages reach it as messages;
// its Qt widgets are its controls, each known by a command id.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>

#include "platform/message_box.h"
#include "platform/window_system.h"

namespace lexaro::platform::ui {

// Notification codes in the high word of WM_COMMAND's wParam.
inline constexpr uint16_t kNotifyClicked = 0;      // button clicked, menu item, accelerator
inline constexpr uint16_t kNotifySelChange = 1;    // list or combo selection changed
inline constexpr uint16_t kNotifyActivate = 2;     // list row activated (Enter, double tap)
inline constexpr uint16_t kNotifyEditChange = 0x300;

// The dialog commands OK and Cancel (the same values as the answers of a message box).
using platform::kIdCancel;
using platform::kIdOk;

class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(const QString& title = {}, QWidget* parent = nullptr);
    ~Page() override;

    Hwnd hwnd() const { return hwnd_; }

    // Shows the page on the device screen and runs it until endDialog;
    // returns the result given there.
    int doModal();
    void endDialog(int result);
    bool running() const { return running_; }

    QString title() const { return title_; }
    void setTitle(const QString& title);
    // Full-screen pages cover the navigation bar and draw their own title.
    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }

    // Labels of the two soft keys (F1 left, F2 right) while the page is in
    // front, and the commands they give (0: the page handles the key itself).
    void setSoftKeys(const QString& left, const QString& right, uint16_t leftCommand = 0,
                     uint16_t rightCommand = 0);
    QString softKeyLeft() const { return softLeft_; }
    QString softKeyRight() const { return softRight_; }

    // Controls by command id. Buttons, check boxes, list views, combo boxes
    // and edits registered here report to the page as WM_COMMAND.
    void addControl(uint16_t id, QWidget* control);
    QWidget* control(uint16_t id) const;
    template <typename T>
    T* controlAs(uint16_t id) const {
        return qobject_cast<T*>(control(id));
    }

    void postCommand(uint16_t id, uint16_t code = kNotifyClicked);
    int32_t sendCommand(uint16_t id, uint16_t code = kNotifyClicked);

Q_SIGNALS:
    void titleChanged();

protected:
    // Before the page is shown (WM_INITDIALOG).
    virtual void onInitDialog() {}
    // After its modal run ended, before it leaves the screen (its window
    // would be destroyed now on the handheld).
    virtual void onEndModal() {}
    // Every message; the default sorts them into the handlers below.
    virtual int32_t onMessage(uint32_t message, uint32_t wParam, uint32_t lParam);
    // Return true when handled. The default closes on OK and Cancel.
    virtual bool onCommand(uint16_t id, uint16_t code);
    virtual void onKeyDown(uint8_t key) { (void)key; }
    virtual void onKeyUp(uint8_t key) { (void)key; }
    virtual void onHotKey(int id, uint8_t key) {
        (void)id;
        (void)key;
    }
    virtual void onTimer(uint32_t id) { (void)id; }
    // The page's size changed (the screen turned or changed form).
    virtual void onSize(int width, int height) {
        (void)width;
        (void)height;
    }
    void resizeEvent(QResizeEvent* event) override;

private:
    // Posts the command of a soft key; false when the key gives none.
    bool softKeyCommand(uint32_t key);
    Hwnd hwnd_ = 0;
    QString title_;
    bool fullScreen_ = true;
    QString softLeft_, softRight_;
    uint16_t softLeftCommand_ = 0, softRightCommand_ = 0;
    bool running_ = false;
    // endDialog during WM_INITDIALOG, before the modal loop exists.
    bool initialising_ = false;
    std::optional<int> endedWhileInitialising_;
    std::map<uint16_t, QWidget*> controls_;
};

}  // namespace lexaro::platform::ui
