#pragma once
// The engine's 100 ms poll: asks the owner what it wants now and turns the
// answer into a push-to-talk recording and its recognition, a recording for
// the client, or a playback; and the outcomes of hands-free listening.

#include <functional>

#include "engine/engine_context.h"
#include "engine/recognition_port.h"
#include "engine/sound_port.h"

namespace lexaro::engine {

class EnginePoll {
public:
    using KeyDown = std::function<bool()>;

    EnginePoll(EngineContext ctx, SoundPort& sound, RecognitionPort& recognition, KeyDown keyDown);

    // One tick; `ownTimer` is true for the engine's timer 777 (only that
    // timer starts and ends push-to-talk recordings).
    void tick(bool ownTimer = true);

    // A completed listening block (MM_WIM_DATA).
    void onListeningBlock(uint32_t wParam, uint32_t lParam);

    // While the microphone-adjustment dialog runs, completed utterances are
    // not recognised.
    void setAdjusting(bool adjusting) { adjusting_ = adjusting; }

    // How long the engine pauses after an utterance the end-pointer found
    // too long; tests shorten it.
    void setTooLongPauseMs(int ms) { tooLongPauseMs_ = ms; }

private:
    void pushToTalk(bool keyDown);

    EngineContext ctx_;
    SoundPort& sound_;
    RecognitionPort& recognition_;
    KeyDown keyDown_;
    bool adjusting_ = false;
    int tooLongPauseMs_ = 2000;
};

}  // namespace lexaro::engine
