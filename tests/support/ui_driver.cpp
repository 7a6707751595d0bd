/*
 * Drives Qt pages without a screen. ensureQtApplication creates one QApplication with a message
 * pump for the process. UiScript polls its queued steps every 5 ms from the event loop, so a step
 * can act inside a page's modal loop. The key and tap helpers send input through the DeviceScreen
 * singleton. start only arms the timer, and the steps run once an event loop turns.
 */
#include "tests/support/ui_driver.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <chrono>

#include "platform/qt/qt_message_pump.h"

namespace lexaro::test {

using namespace lexaro::platform::ui;

void ensureQtApplication() {
    // These are statics because QApplication keeps argc and argv for its whole life. The lambda
    // runs once, so later calls reuse the same application.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        new platform::qt::MessagePump(a);
        return a;
    }();
    (void)app;
}

struct UiScript::Timer {
    QTimer timer;
    std::chrono::steady_clock::time_point stepStart;
};

UiScript::UiScript() : timer_(std::make_unique<Timer>()) {
    QObject::connect(&timer_->timer, &QTimer::timeout, [this] { poll(); });
}

UiScript::~UiScript() = default;

UiScript& UiScript::when(std::function<bool()> ready, std::function<void()> action) {
    steps_.push_back({std::move(ready), std::move(action)});
    return *this;
}

void UiScript::start() {
    timer_->stepStart = std::chrono::steady_clock::now();
    timer_->timer.start(5);
}

bool UiScript::finished() const { return next_ >= steps_.size(); }

Page* UiScript::frontPage() { return DeviceScreen::exists() ? DeviceScreen::instance().frontPage() : nullptr; }

// Only the current step is checked. The counter advances and the clock resets before the action
// runs, so an action that opens a modal page lets the nested loop poll the next step instead of
// running this one again.
void UiScript::poll() {
    if (finished() || failed_) {
        timer_->timer.stop();
        return;
    }
    Step& step = steps_[next_];
    if (step.ready()) {
        ++next_;
        timer_->stepStart = std::chrono::steady_clock::now();
        step.action();
        return;
    }
    // Twenty seconds without the current step becoming ready fails the script and ends every page,
    // so a blocked modal loop returns.
    if (std::chrono::steady_clock::now() - timer_->stepStart > std::chrono::seconds(20)) {
        failed_ = true;
        failure_ = "step " + std::to_string(next_) + " never became ready";
        timer_->timer.stop();
        // Unwind every open page so the test returns and reports.
        if (DeviceScreen::exists())
            for (Page* p : DeviceScreen::instance().pages()) p->endDialog(-99);
    }
}

void holdKey(uint8_t key, bool down) { DeviceScreen::instance().deviceButton(key, down); }

void pressKey(uint8_t key) {
    holdKey(key, true);
    holdKey(key, false);
}

void tap(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void tapScreen(QPoint point) {
    QWidget* screen = DeviceScreen::instance().screenArea();
    // The click goes to the deepest child under the point, or to the screen area if there is none,
    // with the point converted into that widget's coordinates.
    QWidget* target = screen->childAt(point);
    if (!target) target = screen;
    QPoint local = target->mapFrom(screen, point);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, local);
}

}  // namespace lexaro::test
