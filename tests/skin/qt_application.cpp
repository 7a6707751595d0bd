#include "tests/skin/qt_application.h"

#include <QApplication>

namespace lexaro::test {

void ensureQtApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "skin_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own objects (input devices) outlive static
    // destruction and would otherwise be torn down after the application.
    new QApplication(argc, argv);
}

}  // namespace lexaro::test
