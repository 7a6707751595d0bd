#pragma once
// The wait cursor for the duration of a scope.

#include <QApplication>
#include <QCursor>

namespace lexaro::platform::ui {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace lexaro::platform::ui
