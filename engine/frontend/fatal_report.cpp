/*
 * Formats a fatal message, shows it in a stop-icon message box and ends the process with
 * kFatalExitCode, after first passing the code and message to an installed handler. The handler
 * sits in a function-local static guarded by its own mutex. setFatalExitHandler swaps it in.
 * ScopedFatalErrorsThrow installs a throwing handler for its lifetime and puts back the previous
 * one when it is destroyed.
 */
#include "engine/frontend/fatal_report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/message_box.h"
#include "platform/text.h"

namespace lexaro::engine {

namespace {

std::mutex& handlerMutex() {
    static std::mutex m;
    return m;
}

FatalExitHandler& currentHandler() {
    static FatalExitHandler handler;
    return handler;
}

std::string formatMessage(const char* format, va_list args) {
    char buffer[kFatalMessageLimit + 1];
    // vsnprintf cuts the text at kFatalMessageLimit characters and terminates the buffer; a
    // negative result, a formatting error, leaves an empty message.
    int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (written < 0) buffer[0] = '\0';
    return buffer;
}

[[noreturn]] void showAndEnd(const std::string& message) {
    platform::messageBox(platform::utf8ToUtf16(message), u"Error",
                         platform::kMbOk | platform::kMbIconStop | platform::kMbSetForeground);
    // The handler is copied under the lock and called outside it, so a handler that calls
    // setFatalExitHandler does not block on the mutex.
    FatalExitHandler handler;
    {
        std::lock_guard lock(handlerMutex());
        handler = currentHandler();
    }
    if (handler) handler(kFatalExitCode, message);
    // Reached when no handler is installed or the handler returned.
    std::exit(kFatalExitCode);
}

}  // namespace

FatalExitHandler setFatalExitHandler(FatalExitHandler handler) {
    std::lock_guard lock(handlerMutex());
    FatalExitHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

void fatalReportV(const char* format, va_list args) { showAndEnd(formatMessage(format, args)); }

void fatalReport(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = formatMessage(format, args);
    va_end(args);
    showAndEnd(message);
}

void fatalReportAt(const char* message, const char* file, int line) {
    // Only the part after the last '/' is shown; a name without a slash is shown whole.
    const char* slash = std::strrchr(file, '/');
    fatalReport("Error  : %s\nIn file: %s\nLine No: %d\n", message, slash ? slash + 1 : file, line);
}

ScopedFatalErrorsThrow::ScopedFatalErrorsThrow()
    : previous_(setFatalExitHandler([](int code, const std::string& message) {
          throw FatalErrorThrown(code, message);
      })) {}

// Restores whatever handler was current at construction, an empty one included.
ScopedFatalErrorsThrow::~ScopedFatalErrorsThrow() { setFatalExitHandler(std::move(previous_)); }

}  // namespace lexaro::engine
