#pragma once
// The engine's fatal error report. Damaged model files, a unit without a
// model, or a front end that cannot get memory leave the recogniser unable
// to work at all: the message is shown in a message box and the engine
// ends with exit code 1.
//
// Tests and tools may replace the ending (for example with one that
// throws, see ScopedFatalErrorsThrow), so that a fatal path can be checked
// without losing the process.

#include <cstdarg>
#include <functional>
#include <stdexcept>
#include <string>

namespace lexaro::engine {

constexpr int kFatalExitCode = 1;
// Longest message the report formats; longer texts are cut.
constexpr size_t kFatalMessageLimit = 1000;

// Called with the exit code and the formatted message after the box was
// shown. It must not return; if it does, the process exits anyway.
using FatalExitHandler = std::function<void(int exitCode, const std::string& message)>;

// Installs a handler for this process and returns the previous one (an
// empty handler restores the real exit).
FatalExitHandler setFatalExitHandler(FatalExitHandler handler);

// printf-style message, at most kFatalMessageLimit characters.
[[noreturn]] void fatalReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void fatalReportV(const char* format, va_list args);

// "Error  : <message>\nIn file: <file>\nLine No: <line>\n" for failures that
// name the source module, as the front end's do. `file` may be a full path;
// only its last component is shown.
[[noreturn]] void fatalReportAt(const char* message, const char* file, int line);

// Thrown by the handler that ScopedFatalErrorsThrow installs.
class FatalErrorThrown : public std::runtime_error {
public:
    FatalErrorThrown(int exitCode, const std::string& message)
        : std::runtime_error(message), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

private:
    int exitCode_;
};

// While it lives, a fatal report shows its box and then throws
// FatalErrorThrown instead of ending the process.
class ScopedFatalErrorsThrow {
public:
    ScopedFatalErrorsThrow();
    ~ScopedFatalErrorsThrow();
    ScopedFatalErrorsThrow(const ScopedFatalErrorsThrow&) = delete;
    ScopedFatalErrorsThrow& operator=(const ScopedFatalErrorsThrow&) = delete;

private:
    FatalExitHandler previous_;
};

}  // namespace lexaro::engine
