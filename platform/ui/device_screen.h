#pragma once
// The emulated handheld on the desktop: its screen of the configured size
// with the navigation bar (the front page's title or the text a program set
// for it) and the soft-key bar, the pages stacked on the screen, and the
// hardware buttons beside it (Record, the four application buttons and the
// joystick), which also have keyboard stand-ins (see key_mapping.h).

#include <QLabel>
#include <QWidget>

#include <vector>

#include "platform/window_system.h"

namespace lexaro::platform::ui {

class Page;

class DeviceScreen : public QWidget {
    Q_OBJECT
public:
    // The one device window of this program, made on first use.
    static DeviceScreen& instance();
    static bool exists();

    QSize screenSize() const { return screenSize_; }
    // Changes the emulated screen (another form, or the screen turning);
    // every page hears WM_SIZE.
    void setScreenSize(QSize size);
    // Height of the navigation bar at this screen's scale.
    int navBarHeight() const;
    int softKeyBarHeight() const;

    Page* frontPage() const { return pages_.empty() ? nullptr : pages_.back(); }
    const std::vector<Page*>& pages() const { return pages_; }
    void push(Page* page);
    void pop(Page* page);
    void relayout();

    void setSoftKeys(const QString& left, const QString& right);
    QString navBarText() const;
    // The screen area in which pages live (for taps at screen coordinates).
    QWidget* screenArea() const { return screen_; }

    // A device button pressed or released, from the bezel or the keyboard.
    void deviceButton(uint8_t key, bool down);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing the device window closes the pages on it.
    void closeEvent(QCloseEvent* event) override;

private:
    DeviceScreen();
    void onNavBarText(Hwnd window, const std::u16string& text);
    void updateNavBar();
    QWidget* makeBezel();

    QSize screenSize_;
    QWidget* screen_ = nullptr;
    QLabel* navBar_ = nullptr;
    QWidget* softKeys_ = nullptr;
    QLabel* softLeft_ = nullptr;
    QLabel* softRight_ = nullptr;
    std::vector<Page*> pages_;
};

}  // namespace lexaro::platform::ui
