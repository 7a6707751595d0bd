// Kickoff: starts the speech engine (if needed) and the main program.
#include "launcher/kickoff.h"
#include "platform/device_root.h"
#include "platform/qt/qt_message_pump.h"

#include <QApplication>

int main(int argc, char** argv) {
    // A Qt application only so that the one possible message box is a real one.
    QApplication app(argc, argv);
    lexaro::platform::qt::installQtMessageBoxes();
    return lexaro::launcher::runLauncher(lexaro::platform::executablePath());
}
