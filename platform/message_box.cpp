/*
 * Routes message boxes to an installed handler, or else reports them on standard error. When no
 * handler is installed, a box can also be logged to a file and answered from a scripted answers
 * file. Beeps go to an optional handler. Both handlers live in function-local statics guarded by
 * one mutex. Callers copy a handler out before calling it, so a handler may show a box or install
 * another handler without deadlocking. ScriptedMessageBoxes installs a recording handler for its
 * lifetime and restores the previous one when it is destroyed.
 */
#include "platform/message_box.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "platform/file_lock.h"
#include "platform/text.h"
#include "platform/whole_file.h"

namespace lexaro::platform {

namespace {

std::mutex& handlerMutex() {
    static std::mutex m;
    return m;
}

MessageBoxHandler& currentHandler() {
    static MessageBoxHandler handler;
    return handler;
}

std::function<void(uint32_t)>& currentBeepHandler() {
    static std::function<void(uint32_t)> handler;
    return handler;
}

// Escapes line breaks, tabs and backslashes so each box stays on one log line; backslashes are
// doubled so an escaped pair can be told from a literal backslash followed by a letter.
std::string oneLine(std::u16string_view text) {
    std::string out;
    for (char c : utf16ToUtf8(text)) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

// Takes the first line of the answers file away and returns it.
std::string popAnswerLine(const char* path) {
    std::string lockPath = std::string(path) + ".lock";
    // Locks a separate .lock file so that processes taking answers at the same time each get a
    // different first line; the answers file itself is rewritten below.
    FileLock lock(lockPath);
    std::ifstream in(path);
    if (!in) return {};
    std::string first, rest, line;
    bool haveFirst = false;
    while (std::getline(in, line)) {
        if (!haveFirst) {
            first = line;
            haveFirst = true;
        } else {
            rest += line + "\n";
        }
    }
    in.close();
    // A missing or empty file yields an empty string, which parseAnswerWord turns into 0 and so
    // into the default answer.
    if (!haveFirst) return {};
    writeFileAtomically(path, rest.data(), rest.size());
    return first;
}

int answerThroughLog(const MessageBoxRequest& box, const char* logPath) {
    std::string line = "caption=" + oneLine(box.caption) + "\ttext=" + oneLine(box.text) +
                       "\tflags=" + std::to_string(box.flags) + "\n";
    int fd = ::open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX);
        ssize_t ignored = ::write(fd, line.data(), line.size());
        (void)ignored;
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
    if (const char* answers = std::getenv("LEXARO_MSGBOX_ANSWERS"); answers && *answers)
        if (int a = parseAnswerWord(popAnswerLine(answers)); a != 0) return a;
    return box.defaultAnswer();
}

}  // namespace

int MessageBoxRequest::defaultAnswer() const {
    // Example: flags 0x104 (kMbYesNo with kMbDefButton2) give kIdNo; an unknown button set falls
    // back to kIdOk.
    bool second = (flags & kMbDefButton2) != 0;
    switch (buttons()) {
        case kMbOkCancel: return second ? kIdCancel : kIdOk;
        case kMbAbortRetryIgnore: return second ? kIdRetry : kIdAbort;
        case kMbYesNoCancel:
        case kMbYesNo: return second ? kIdNo : kIdYes;
        case kMbRetryCancel: return second ? kIdCancel : kIdRetry;
        default: return kIdOk;
    }
}

int parseAnswerWord(std::string_view word) {
    while (!word.empty() && (word.back() == ' ' || word.back() == '\r')) word.remove_suffix(1);
    if (word == "ok") return kIdOk;
    if (word == "cancel") return kIdCancel;
    if (word == "abort") return kIdAbort;
    if (word == "retry") return kIdRetry;
    if (word == "ignore") return kIdIgnore;
    if (word == "yes") return kIdYes;
    if (word == "no") return kIdNo;
    // Numbers count only within kIdOk..kIdNo: "6" gives kIdYes, while "9" or "x" (atoi gives 0)
    // give 0.
    int n = std::atoi(std::string(word).c_str());
    return n >= kIdOk && n <= kIdNo ? n : 0;
}

int messageBox(std::u16string_view text, std::u16string_view caption, uint32_t flags) {
    MessageBoxRequest box{std::u16string(text), std::u16string(caption), flags};
    MessageBoxHandler handler;
    {
        std::lock_guard lock(handlerMutex());
        handler = currentHandler();
    }
    if (handler) return handler(box);
    // Unattended, a box is also told on standard error so that whoever reads
    // the program's output sees what went wrong.
    std::fprintf(stderr, "[%s] %s\n", utf16ToUtf8(caption).c_str(), utf16ToUtf8(text).c_str());
    if (const char* log = std::getenv("LEXARO_MSGBOX_LOG"); log && *log)
        return answerThroughLog(box, log);
    return box.defaultAnswer();
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(handlerMutex());
    // After the swap the parameter holds the old handler, which is returned so that the caller can
    // restore it later.
    std::swap(currentHandler(), handler);
    return handler;
}

void messageBeep(uint32_t type) {
    std::function<void(uint32_t)> handler;
    {
        std::lock_guard lock(handlerMutex());
        handler = currentBeepHandler();
    }
    if (handler) handler(type);
}

std::function<void(uint32_t)> setBeepHandler(std::function<void(uint32_t)> handler) {
    std::lock_guard lock(handlerMutex());
    std::swap(currentBeepHandler(), handler);
    return handler;
}

ScriptedMessageBoxes::ScriptedMessageBoxes() {
    // The handler captures this, so the object has to outlive every box shown while it is
    // installed; the destructor puts previous_ back.
    previous_ = setMessageBoxHandler([this](const MessageBoxRequest& box) {
        shown_.push_back(box);
        // Answers are used in the order given; once the script runs out, each box gets its
        // default.
        if (nextAnswer_ < answers_.size()) return answers_[nextAnswer_++];
        return box.defaultAnswer();
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() { setMessageBoxHandler(std::move(previous_)); }

std::string ScriptedMessageBoxes::text(size_t i) const {
    return i < shown_.size() ? utf16ToUtf8(shown_[i].text) : std::string();
}

std::string ScriptedMessageBoxes::caption(size_t i) const {
    return i < shown_.size() ? utf16ToUtf8(shown_[i].caption) : std::string();
}

}  // namespace lexaro::platform
