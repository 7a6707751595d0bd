/*
 * Binds a Qt widget page to a platform window whose message procedure is onMessage, so commands,
 * keys, hotkeys, timers and size changes arrive as messages and are sorted into the virtual
 * handlers. doModal runs WM_INITDIALOG synchronously, then pushes the page on the DeviceScreen and
 * runs runModal until endDialog ends it. An endDialog call made during initialisation is held and
 * returned without entering the loop. Registered controls turn their Qt signals into posted
 * WM_COMMAND messages that carry the control's id and a notification code.
 */
#include "platform/ui/page.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QResizeEvent>
#include <QTreeWidget>

#include "platform/keys.h"
#include "platform/ui/device_screen.h"

namespace lexaro::platform::ui {

Page::Page(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
    // The message procedure ignores the window handle and forwards to the virtual onMessage, so
    // subclasses see every message.
    hwnd_ = createWindow([this](Hwnd, uint32_t m, uint32_t w, uint32_t l) { return onMessage(m, w, l); },
                         title.toStdU16String(), true);
    setAutoFillBackground(true);
    hide();
}

Page::~Page() {
    if (running_) endDialog(kIdCancel);
    // hwnd_ is cleared before the window is destroyed so that postCommand, sendCommand, endDialog
    // and resizeEvent, which all test it, do nothing from then on.
    Hwnd h = hwnd_;
    hwnd_ = 0;
    if (h) destroyWindow(h);
}

int Page::doModal() {
    DeviceScreen& screen = DeviceScreen::instance();
    // Cleared so that a result held from an earlier run does not end this one.
    endedWhileInitialising_.reset();
    initialising_ = true;
    onMessage(WM_INITDIALOG, 0, 0);
    initialising_ = false;
    // A page may find while it initialises that it has nothing to show; the
    // modal loop would start afresh and never hear of it.
    if (endedWhileInitialising_) {
        onEndModal();
        return *endedWhileInitialising_;
    }
    screen.push(this);
    running_ = true;
    // running_ is true only around the modal loop, so setFullScreen relayouts and the destructor
    // cancels only then. onEndModal still runs with the page on the screen, before pop.
    int result = runModal(hwnd_);
    running_ = false;
    onEndModal();
    screen.pop(this);
    return result;
}

void Page::endDialog(int result) {
    if (initialising_) {
        endedWhileInitialising_ = result;
        return;
    }
    if (hwnd_) endModal(hwnd_, result);
}

void Page::setTitle(const QString& title) {
    title_ = title;
    if (hwnd_) setWindowText(hwnd_, title.toStdU16String());
    Q_EMIT titleChanged();
}

void Page::setFullScreen(bool on) {
    if (fullScreen_ == on) return;
    fullScreen_ = on;
    if (running_) DeviceScreen::instance().relayout();
}

void Page::setSoftKeys(const QString& left, const QString& right, uint16_t leftCommand, uint16_t rightCommand) {
    softLeft_ = left;
    softRight_ = right;
    softLeftCommand_ = leftCommand;
    softRightCommand_ = rightCommand;
    Q_EMIT titleChanged();
}

void Page::addControl(uint16_t id, QWidget* control) {
    controls_[id] = control;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // Each connection uses the page as its context, so it ends when the page is destroyed. The
        // commands are posted, so handlers run later from the message loop rather than inside the
        // Qt signal.
        connect(button, &QAbstractButton::clicked, this, [this, id] { postCommand(id, kNotifyClicked); });
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, id] { postCommand(id, kNotifySelChange); });
    } else if (auto* tree = qobject_cast<QTreeWidget*>(control)) {
        connect(tree, &QTreeWidget::currentItemChanged, this, [this, id] { postCommand(id, kNotifySelChange); });
        connect(tree, &QTreeWidget::itemActivated, this, [this, id] { postCommand(id, kNotifyActivate); });
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        connect(list, &QListWidget::currentRowChanged, this, [this, id] { postCommand(id, kNotifySelChange); });
        connect(list, &QListWidget::itemActivated, this, [this, id] { postCommand(id, kNotifyActivate); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        connect(edit, &QLineEdit::textEdited, this, [this, id] { postCommand(id, kNotifyEditChange); });
    }
}

QWidget* Page::control(uint16_t id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void Page::postCommand(uint16_t id, uint16_t code) {
    // makeLong puts the id in the low word and the notification code in the high word, matching
    // how onMessage splits WM_COMMAND.
    if (hwnd_) postMessage(hwnd_, WM_COMMAND, makeLong(id, code), 0);
}

int32_t Page::sendCommand(uint16_t id, uint16_t code) {
    return hwnd_ ? sendMessage(hwnd_, WM_COMMAND, makeLong(id, code), 0).value_or(0) : 0;
}

int32_t Page::onMessage(uint32_t message, uint32_t wParam, uint32_t lParam) {
    switch (message) {
        case WM_INITDIALOG: onInitDialog(); return 1;
        case WM_COMMAND: return onCommand(loWord(wParam), hiWord(wParam)) ? 1 : 0;
        case WM_KEYDOWN:
            // F1 or F2 with a soft-key command becomes that command, and onKeyDown never sees it;
            // with command 0 the key goes to onKeyDown as usual.
            if (!softKeyCommand(wParam)) onKeyDown(static_cast<uint8_t>(wParam));
            return 0;
        case WM_KEYUP: onKeyUp(static_cast<uint8_t>(wParam)); return 0;
        case WM_HOTKEY: {
            // For WM_HOTKEY the virtual key is in the high word of lParam and the hotkey id is in
            // wParam.
            auto key = static_cast<uint8_t>(hiWord(lParam));
            if (!softKeyCommand(key)) onHotKey(static_cast<int>(wParam), key);
            return 0;
        }
        case WM_TIMER: onTimer(wParam); return 0;
        case WM_SIZE: onSize(loWord(lParam), hiWord(lParam)); return 0;
        case WM_CLOSE: endDialog(kIdCancel); return 0;
        default: return 0;
    }
}

bool Page::softKeyCommand(uint32_t key) {
    uint16_t command = key == vk::kF1 ? softLeftCommand_ : key == vk::kF2 ? softRightCommand_ : 0;
    if (command) postCommand(command);
    return command != 0;
}

bool Page::onCommand(uint16_t id, uint16_t) {
    if (id == kIdOk || id == kIdCancel) {
        endDialog(id);
        return true;
    }
    return false;
}

void Page::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (hwnd_) onMessage(WM_SIZE, 0, makeLong(static_cast<uint16_t>(width()), static_cast<uint16_t>(height())));
}

}  // namespace lexaro::platform::ui
