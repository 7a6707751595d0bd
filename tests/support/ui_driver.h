#pragma once
// Driving pages headless: a Qt application for the test process, scripted
// steps that run from inside the pages' modal loops, and the user's hands
// (keys, taps, menu choices).

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/device_screen.h"
#include "platform/ui/page.h"

namespace lexaro::test {

// The application object every UI test needs (made once per process).
void ensureQtApplication();

// Steps that run in order, each once its condition holds, checked from the
// event loop (so they run inside whatever modal page is open). A step that
// does not come within its time makes the script fail and closes every page.
class UiScript {
public:
    UiScript();
    ~UiScript();

    UiScript& when(std::function<bool()> ready, std::function<void()> action);
    // The front page is of type T.
    template <typename T>
    UiScript& onPage(std::function<void(T&)> action) {
        return when([] { return dynamic_cast<T*>(frontPage()) != nullptr; },
                    [action] { action(*dynamic_cast<T*>(frontPage())); });
    }
    UiScript& then(std::function<void()> action) {
        return when([] { return true; }, std::move(action));
    }

    void start();
    bool finished() const;
    bool failed() const { return failed_; }
    // A description of the step that timed out.
    std::string failure() const { return failure_; }

    static platform::ui::Page* frontPage();

private:
    void poll();
    struct Step {
        std::function<bool()> ready;
        std::function<void()> action;
    };
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool failed_ = false;
    std::string failure_;
    struct Timer;
    std::unique_ptr<Timer> timer_;
};

// The hands of the user.
void pressKey(uint8_t virtualKey);  // down and up
void holdKey(uint8_t virtualKey, bool down);
void tap(QWidget* widget);
// A tap at a point of the emulated screen.
void tapScreen(QPoint screenPoint);

}  // namespace lexaro::test
