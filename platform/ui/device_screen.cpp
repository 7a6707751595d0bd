#include "platform/ui/device_screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <map>

#include "platform/device.h"
#include "platform/keys.h"
#include "platform/ui/key_mapping.h"
#include "platform/ui/page.h"

namespace lexaro::platform::ui {

namespace {

// Set by the first instance() call; exists() reports whether that has happened.
DeviceScreen* g_screen = nullptr;
// Navigation-bar texts by window, filled by the navigation-bar listener; pop drops a page's entry.
std::map<Hwnd, QString> g_navTexts;

// Screens of 480 pixels and more draw everything at twice the scale.
int scaleOf(QSize size) { return std::min(size.width(), size.height()) >= 480 ? 2 : 1; }

// Reports press and release of one hardware key; NoFocus keeps a click from taking keyboard focus
// from the front page, and without auto-repeat a held button is one press.
class BezelButton : public QPushButton {
public:
    BezelButton(const QString& text, uint8_t key, QWidget* parent) : QPushButton(text, parent), key_(key) {
        setFocusPolicy(Qt::NoFocus);
        setAutoRepeat(false);
        connect(this, &QPushButton::pressed, this, [this] { DeviceScreen::instance().deviceButton(key_, true); });
        connect(this, &QPushButton::released, this, [this] { DeviceScreen::instance().deviceButton(key_, false); });
    }

private:
    uint8_t key_;
};

// Tapping a soft-key label presses F1 (left) or F2 (right), with press and release reported apart.
class SoftKeyLabel : public QLabel {
public:
    SoftKeyLabel(uint8_t key, Qt::Alignment align, QWidget* parent) : QLabel(parent), key_(key) {
        setAlignment(align | Qt::AlignVCenter);
        setContentsMargins(6, 0, 6, 0);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { DeviceScreen::instance().deviceButton(key_, true); }
    void mouseReleaseEvent(QMouseEvent*) override { DeviceScreen::instance().deviceButton(key_, false); }

private:
    uint8_t key_;
};

}  // namespace

DeviceScreen& DeviceScreen::instance() {
    // Made on first use, so the window exists only once something asks for it.
    if (!g_screen) g_screen = new DeviceScreen;
    return *g_screen;
}

bool DeviceScreen::exists() { return g_screen != nullptr; }

DeviceScreen::DeviceScreen() {
    ScreenConfig config = screenConfig();
    screenSize_ = QSize(config.width, config.height);
    setWindowTitle(QStringLiteral("Lexaro"));
    setObjectName("DeviceScreen");
    setStyleSheet("#DeviceScreen { background: #2b2f36; }");

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 14, 14, 10);
    outer->setSpacing(10);

    screen_ = new QWidget(this);
    screen_->setObjectName("Screen");
    screen_->setStyleSheet("#Screen { background: white; }");
    screen_->setFixedSize(screenSize_);
    outer->addWidget(screen_, 0, Qt::AlignHCenter);

    // Both bars are children of screen_ placed by geometry, not by a layout, so they sit over the
    // pages; relayout positions and raises them.
    navBar_ = new QLabel(screen_);
    navBar_->setObjectName("NavBar");
    navBar_->setStyleSheet("#NavBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1d3f73, stop:1 #0f2447);"
                           " color: white; font-weight: bold; padding-left: 6px; }");
    softKeys_ = new QWidget(screen_);
    softKeys_->setObjectName("SoftKeys");
    softKeys_->setStyleSheet("#SoftKeys { background: #1d3f73; } QLabel { color: white; font-weight: bold; }");
    auto* softLayout = new QHBoxLayout(softKeys_);
    softLayout->setContentsMargins(0, 0, 0, 0);
    softLeft_ = new SoftKeyLabel(vk::kF1, Qt::AlignLeft, softKeys_);
    softRight_ = new SoftKeyLabel(vk::kF2, Qt::AlignRight, softKeys_);
    softLayout->addWidget(softLeft_);
    softLayout->addWidget(softRight_);

    outer->addWidget(makeBezel(), 0, Qt::AlignHCenter);
    // No page yet: the bars show with the default title.
    relayout();

    setNavBarListener([this](Hwnd w, const std::u16string& text) { onNavBarText(w, text); });
    // An application-wide filter, so key events of every window pass through eventFilter.
    qApp->installEventFilter(this);
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, [this] { updateNavBar(); });
    // Refreshes every 30 seconds so the clock in the tooltip is at most half a minute behind.
    clock->start(30000);
}

QWidget* DeviceScreen::makeBezel() {
    auto* bezel = new QWidget(this);
    bezel->setStyleSheet(
        "QPushButton { background: #3b414b; color: #d8dde6; border: 1px solid #555c68; border-radius: 9px;"
        " padding: 4px 8px; font-size: 11px; }"
        "QPushButton:pressed { background: #5b88c8; color: white; }");
    auto* row = new QHBoxLayout(bezel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* record = new BezelButton(tr("\u25CF Record"), vk::kRecord, bezel);
    record->setToolTip(tr("Hold to speak (keyboard: F9)"));
    record->setStyleSheet("QPushButton { color: #ff8a80; }");
    row->addWidget(record);
    for (int i = 0; i < 2; ++i) {
        // Application buttons 1 and 2 stand left of the joystick and 3 and 4 right of it; their
        // codes follow vk::kApp1 in order and the tooltips name F5 to F8.
        auto* b = new BezelButton(QString::number(i + 1), static_cast<uint8_t>(vk::kApp1 + i), bezel);
        b->setToolTip(tr("Application button %1 (keyboard: F%2)").arg(i + 1).arg(i + 5));
        row->addWidget(b);
    }
    auto* pad = new QWidget(bezel);
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    // A 3 by 3 grid: the four directions around Return in the middle.
    grid->addWidget(new BezelButton(QStringLiteral("\u25B2"), vk::kUp, pad), 0, 1);
    grid->addWidget(new BezelButton(QStringLiteral("\u25C0"), vk::kLeft, pad), 1, 0);
    grid->addWidget(new BezelButton(QStringLiteral("\u25CF"), vk::kReturn, pad), 1, 1);
    grid->addWidget(new BezelButton(QStringLiteral("\u25B6"), vk::kRight, pad), 1, 2);
    grid->addWidget(new BezelButton(QStringLiteral("\u25BC"), vk::kDown, pad), 2, 1);
    row->addWidget(pad);
    for (int i = 2; i < 4; ++i) {
        auto* b = new BezelButton(QString::number(i + 1), static_cast<uint8_t>(vk::kApp1 + i), bezel);
        b->setToolTip(tr("Application button %1 (keyboard: F%2)").arg(i + 1).arg(i + 5));
        row->addWidget(b);
    }
    return bezel;
}

// 26 pixels, or 52 at double scale; a 480 by 640 screen has a shortest side of 480 and so scale 2.
int DeviceScreen::navBarHeight() const { return 26 * scaleOf(screenSize_); }
int DeviceScreen::softKeyBarHeight() const { return 26 * scaleOf(screenSize_); }

void DeviceScreen::setScreenSize(QSize size) {
    screenSize_ = size;
    screen_->setFixedSize(size);
    relayout();
    // Lets the window shrink or grow around the new screen.
    adjustSize();
}

void DeviceScreen::relayout() {
    int w = screenSize_.width(), h = screenSize_.height();
    navBar_->setGeometry(0, 0, w, navBarHeight());
    softKeys_->setGeometry(0, h - softKeyBarHeight(), w, softKeyBarHeight());
    // A full-screen page covers everything; others get the strip between the bars, so at 240 by
    // 320 and scale 1 they start at y 26 and are 268 high.
    for (Page* p : pages_) {
        if (p->fullScreen()) p->setGeometry(0, 0, w, h);
        else p->setGeometry(0, navBarHeight(), w, h - navBarHeight() - softKeyBarHeight());
    }
    Page* front = frontPage();
    // The bars also show when no page is up.
    bool bars = !front || !front->fullScreen();
    navBar_->setVisible(bars);
    softKeys_->setVisible(bars);
    // The front page goes above the other pages, then both bars above it.
    if (front) front->raise();
    navBar_->raise();
    softKeys_->raise();
    updateNavBar();
}

void DeviceScreen::push(Page* page) {
    page->setParent(screen_);
    pages_.push_back(page);
    // UniqueConnection keeps a page pushed a second time from updating the bar twice per title
    // change.
    connect(page, &Page::titleChanged, this, &DeviceScreen::updateNavBar, Qt::UniqueConnection);
    // Sizing comes before show so the page never appears with its old geometry.
    relayout();
    page->show();
    page->raise();
    page->setFocus();
    // The window first appears with the first page pushed.
    if (!isVisible()) show();
}

void DeviceScreen::pop(Page* page) {
    // Removes every occurrence of the page; it is detached from screen_, not deleted.
    std::erase(pages_, page);
    page->hide();
    page->setParent(nullptr);
    g_navTexts.erase(page->hwnd());
    relayout();
    // Focus goes back to the page that is now in front.
    if (Page* front = frontPage()) front->setFocus();
}

void DeviceScreen::setSoftKeys(const QString& left, const QString& right) {
    softLeft_->setText(left);
    softRight_->setText(right);
}

QString DeviceScreen::navBarText() const {
    Page* front = frontPage();
    if (!front) return QStringLiteral("Lexaro");
    auto it = g_navTexts.find(front->hwnd());
    return it != g_navTexts.end() ? it->second : front->title();
}

void DeviceScreen::onNavBarText(Hwnd window, const std::u16string& text) {
    g_navTexts[window] = QString::fromStdU16String(text);
    updateNavBar();
}

void DeviceScreen::updateNavBar() {
    // Hours without a leading zero, such as 9:05.
    QString clock = QTime::currentTime().toString("H:mm");
    navBar_->setText(navBarText());
    navBar_->setToolTip(clock);
    // With no page left, the soft-key labels keep their last texts.
    if (Page* front = frontPage()) setSoftKeys(front->softKeyLeft(), front->softKeyRight());
    setWindowTitle(QStringLiteral("Lexaro \u2014 ") + navBarText());
}

void DeviceScreen::deviceButton(uint8_t key, bool down) {
    Page* front = frontPage();
    // With no page, the key goes to window 0.
    deliverKey(front ? front->hwnd() : 0, key, down);
}

void DeviceScreen::closeEvent(QCloseEvent* event) {
    if (pages_.empty()) {
        QWidget::closeEvent(event);
        return;
    }
    // The pages run in modal loops of their own, which a closed window
    // would not end: the program would run on with nothing on the screen.
    // Each page is told to close, the front one first, and handles that as
    // it handles Cancel; the window goes once the program ends.
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) postMessage((*it)->hwnd(), WM_CLOSE, 0, 0);
    // Ignoring keeps the window open until the program ends.
    event->ignore();
}

bool DeviceScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    // Each key event reaches the window first, then the focus widget and its
    // parents; it is looked at once, at the window.
    if (!watched->isWindowType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    uint8_t code = virtualKeyOf(key->key());
    if (code == 0) return false;
    bool down = event->type() == QEvent::KeyPress;
    // Holding a key repeats presses; the buttons' state changes only once.
    if (key->isAutoRepeat() && (code == vk::kRecord || !down)) return isDeviceButton(code);
    // Keys typed into a window of its own (a message box, a menu) work that
    // window; only the device's own window has buttons and hotkeys.
    bool onDevice = watched == static_cast<QObject*>(windowHandle());
    // Device buttons, any key while gxInputOpen() holds, and keys with a hot key are handled as
    // device buttons and not passed on to Qt.
    if (onDevice && (isDeviceButton(code) || gxInputOpen() || hotKeyOf(code))) {
        deviceButton(code, down);
        return true;
    }
    // Any other key only has its up or down state noted, and Qt delivers it as usual.
    setKeyDown(code, down);
    return false;
}

}  // namespace lexaro::platform::ui
