#pragma once
// `CLXApp`, the application object of LX: start-up (settings, interface
// language, skin, language pair), the main window run modally, and
// shutdown; the voice target that engine messages go to; the state the
// pages share (engine registration, microphone flag).

#include <cstdint>
#include <memory>

#include "app/voice_target.h"
#include "platform/ui/page.h"

namespace lexaro::phrasebook {
class PhraseBook;
}

namespace lexaro::app {

inline constexpr uint32_t kNotRegistered = 0xFFFFFFFF;

class CLXApp {
public:
    static CLXApp& instance();

    // Start-up, the main window, shutdown. Returns the exit code.
    int run();

    // The steps of start-up and shutdown, for tests that run them alone.
    void loadSettings();
    void loadInterfaceLanguage();
    void loadSkin();
    void loadLanguagePair();
    void shutDown();

    // The page-switching pattern: runs `page` with `callback` as the voice
    // callback and restores the previous target afterwards.
    int runPage(platform::ui::Page& page, VoiceCallback callback);

    VoiceTarget& voiceTarget() { return voiceTarget_; }
    uint32_t engineId() const { return engineId_; }
    void setEngineId(uint32_t id) { engineId_ = id; }
    bool micOn() const { return micOn_; }
    // Each engine report carries the state, so a report that went astray
    // (an engine restarted or gone mid-recording) cannot leave it inverted.
    void setMicOn(bool on) { micOn_ = on; }
    void toggleMic() { micOn_ = !micOn_; }

    phrasebook::PhraseBook& phraseBook();
    // Repaints the pages that show the skin or the settings (after Setup).
    void repaintPages();

private:
    CLXApp();
    ~CLXApp();

    VoiceTarget voiceTarget_;
    uint32_t engineId_ = kNotRegistered;
    bool micOn_ = false;
    std::unique_ptr<phrasebook::PhraseBook> phraseBook_;
};

}  // namespace lexaro::app
