// LX: the main program.
#include <QApplication>

#include "app/lx_app.h"
#include "platform/qt/qt_message_pump.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("LX");
    lexaro::platform::qt::MessagePump pump;
    lexaro::platform::qt::installQtMessageBoxes();
    return lexaro::app::CLXApp::instance().run();
}
