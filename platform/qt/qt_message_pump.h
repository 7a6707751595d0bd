#pragma once
// Drives this thread's message queue from Qt's event loop: sends, posts and
// timers of the platform's windows are handled whenever Qt waits, modal
// loops nest inside Qt, and WM_QUIT ends the application's event loop.

#include <QObject>
#include <QSocketNotifier>

namespace lexaro::platform::qt {

class MessagePump : public QObject {
    Q_OBJECT
public:
    explicit MessagePump(QObject* parent = nullptr);

private:
    QSocketNotifier notifier_;
};

// Shows message boxes with Qt dialogs (unless something else answers them).
void installQtMessageBoxes();

}  // namespace lexaro::platform::qt
