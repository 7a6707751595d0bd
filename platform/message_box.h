#pragma once
// Message boxes and beeps: the one way errors and questions reach the user.
//
// Who answers a box, in order:
//  1. a handler installed in this process (tests script answers this way;
//     the Qt layer installs one that shows a real dialog);
//  2. with LEXARO_MSGBOX_LOG set, nothing is shown: the box is written to
//     standard error and appended to that file (one line: caption, text,
//     flags), and answered by the next line of the file named by
//     LEXARO_MSGBOX_ANSWERS ("ok", "cancel", "yes", "no", or a number),
//     else by the default button. End-to-end tests read and script other
//     processes' boxes this way;
//  3. otherwise the box is written to standard error and answered with its
//     default button.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lexaro::platform {

// Button sets (low nibble) and icons, with the handheld's values.
constexpr uint32_t kMbOk = 0x00;
constexpr uint32_t kMbOkCancel = 0x01;
constexpr uint32_t kMbAbortRetryIgnore = 0x02;
constexpr uint32_t kMbYesNoCancel = 0x03;
constexpr uint32_t kMbYesNo = 0x04;
constexpr uint32_t kMbRetryCancel = 0x05;
constexpr uint32_t kMbIconStop = 0x10;
constexpr uint32_t kMbIconQuestion = 0x20;
constexpr uint32_t kMbIconExclamation = 0x30;
constexpr uint32_t kMbIconInformation = 0x40;
constexpr uint32_t kMbDefButton2 = 0x100;
constexpr uint32_t kMbSetForeground = 0x10000;

// Answers.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

struct MessageBoxRequest {
    std::u16string text;
    std::u16string caption;
    uint32_t flags = 0;
    uint32_t buttons() const { return flags & 0x0F; }
    uint32_t icon() const { return flags & 0xF0; }
    int defaultAnswer() const;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

int messageBox(std::u16string_view text, std::u16string_view caption, uint32_t flags);

// Installs a handler for this process and returns the previous one.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// Beeps (the handheld's MessageBeep); a handler may record them.
void messageBeep(uint32_t type);
std::function<void(uint32_t)> setBeepHandler(std::function<void(uint32_t)> handler);

// Scripts answers and records every box shown while it lives. Boxes beyond
// the script get their default answer.
class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    void answerNext(int answer) { answers_.push_back(answer); }
    const std::vector<MessageBoxRequest>& shown() const { return shown_; }
    size_t count() const { return shown_.size(); }
    // The UTF-8 text of box i, for readable test expectations.
    std::string text(size_t i) const;
    std::string caption(size_t i) const;
    void clear() { shown_.clear(); }

private:
    std::vector<int> answers_;
    size_t nextAnswer_ = 0;
    std::vector<MessageBoxRequest> shown_;
    MessageBoxHandler previous_;
};

// Parses an answer word of LEXARO_MSGBOX_ANSWERS ("yes", "6", ...); 0 if unknown.
int parseAnswerWord(std::string_view word);

}  // namespace lexaro::platform
