// LX: the main program.
#include <QApplication>
#include <QMetaObject>

#include "app/lx_app.h"
#include "platform/qt/qt_message_pump.h"
#include "platform/termination_signals.h"
#include "platform/ui/device_screen.h"

int main(int argc, char** argv) {
    lexaro::platform::blockTerminationSignals();
    QApplication app(argc, argv);
    app.setApplicationName("LX");
    lexaro::platform::qt::MessagePump pump;
    lexaro::platform::qt::installQtMessageBoxes();
    // A signal closes the device window, as its close button does: the
    // pages end as on Cancel and the program shuts down in order.
    lexaro::platform::watchTerminationSignals([&app] {
        QMetaObject::invokeMethod(
            &app, [] { lexaro::platform::ui::DeviceScreen::instance().close(); }, Qt::QueuedConnection);
    });
    return lexaro::app::CLXApp::instance().run();
}
