// LX: the main program.
#include <QApplication>
#include <QLabel>

#include "enginelink/client_api.h"
#include "platform/qt/qt_message_pump.h"
#include "platform/window_system.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("LX");
    lexaro::platform::qt::MessagePump pump;
    lexaro::platform::qt::installQtMessageBoxes();

    QLabel window(QStringLiteral("Lexaro"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(240, 320);
    window.setWindowTitle(QStringLiteral("Lexaro"));
    window.show();
    return app.exec();
}
