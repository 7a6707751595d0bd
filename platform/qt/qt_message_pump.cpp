/*
 * Connects the platform's message queue and dialogs to Qt. MessagePump watches the queue's file
 * descriptor and pumps messages whenever it becomes readable. It also routes the quit request to
 * QCoreApplication::exit and installs a modal loop driver that runs one nested QEventLoop per
 * window. installQtMessageBoxes replaces the message box and beep handlers with QMessageBox and
 * QApplication::beep. It leaves them untouched when LEXARO_MSGBOX_LOG is set to a non-empty value.
 */
#include "platform/qt/qt_message_pump.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>

#include <cstdlib>
#include <unordered_map>

#include "platform/message_box.h"
#include "platform/window_system.h"

namespace lexaro::platform::qt {

MessagePump::MessagePump(QObject* parent)
    : QObject(parent), notifier_(messageQueueFd(), QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [] { pumpMessages(); });
    setQuitHook([](int code) { QCoreApplication::exit(code); });

    // Modal loops run a nested Qt loop per window until endModal.
    static std::unordered_map<Hwnd, QPointer<QEventLoop>> loops;
    ModalLoopDriver driver;
    driver.run = [](Hwnd h) {
        QEventLoop loop;
        // Registering the loop before checking isModalRunning means an end that comes after the
        // check finds this loop to quit.
        loops[h] = &loop;
        if (isModalRunning(h)) loop.exec();
        // Erased after exec returns, so a later wake for this window finds nothing and does
        // nothing.
        loops.erase(h);
    };
    driver.wake = [](Hwnd h) {
        auto it = loops.find(h);
        // The QPointer check skips a loop that has already been destroyed.
        if (it != loops.end() && it->second) it->second->quit();
    };
    setModalLoopDriver(std::move(driver));
}

void installQtMessageBoxes() {
    // Any non-empty value leaves the existing message box and beep handlers installed.
    if (const char* log = std::getenv("LEXARO_MSGBOX_LOG"); log && *log) return;
    setMessageBoxHandler([](const MessageBoxRequest& box) {
        QMessageBox dialog;
        dialog.setWindowTitle(QString::fromStdU16String(box.caption));
        dialog.setText(QString::fromStdU16String(box.text));
        switch (box.icon()) {
            case kMbIconStop: dialog.setIcon(QMessageBox::Critical); break;
            case kMbIconQuestion: dialog.setIcon(QMessageBox::Question); break;
            case kMbIconExclamation: dialog.setIcon(QMessageBox::Warning); break;
            case kMbIconInformation: dialog.setIcon(QMessageBox::Information); break;
            default: break;
        }
        // Ties each Qt button to the answer code the caller expects, and its order fixes which
        // buttons are offered.
        struct Choice {
            QMessageBox::StandardButton button;
            int answer;
        };
        std::vector<Choice> choices;
        switch (box.buttons()) {
            case kMbOkCancel: choices = {{QMessageBox::Ok, kIdOk}, {QMessageBox::Cancel, kIdCancel}}; break;
            case kMbYesNo: choices = {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}}; break;
            case kMbYesNoCancel:
                choices = {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}, {QMessageBox::Cancel, kIdCancel}};
                break;
            case kMbRetryCancel:
                choices = {{QMessageBox::Retry, kIdRetry}, {QMessageBox::Cancel, kIdCancel}};
                break;
            case kMbAbortRetryIgnore:
                choices = {{QMessageBox::Abort, kIdAbort}, {QMessageBox::Retry, kIdRetry}, {QMessageBox::Ignore, kIdIgnore}};
                break;
            // Any unlisted button style, kMbOk included, shows a single OK button.
            default: choices = {{QMessageBox::Ok, kIdOk}}; break;
        }
        QMessageBox::StandardButtons buttons;
        for (const auto& c : choices) buttons |= c.button;
        dialog.setStandardButtons(buttons);
        // No default button is set when the requested default matches none of the offered buttons.
        for (const auto& c : choices)
            if (c.answer == box.defaultAnswer()) dialog.setDefaultButton(c.button);
        auto clicked = static_cast<QMessageBox::StandardButton>(dialog.exec());
        for (const auto& c : choices)
            if (c.button == clicked) return c.answer;
        // Reached when the dialog closes without a listed button. For example, a Yes/No box closed
        // from its title bar answers kIdCancel, and only a plain OK box answers kIdOk.
        return box.buttons() == kMbOk ? kIdOk : kIdCancel;
    });
    // The requested beep type is ignored, so every kind sounds the same.
    setBeepHandler([](uint32_t) { QApplication::beep(); });
}

}  // namespace lexaro::platform::qt
