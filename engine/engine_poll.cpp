/*
 * Drives the engine from its timer. While no client playback or recording runs, each tick polls
 * the owner and, depending on the command returned, starts a client recording, a playback or the
 * push-to-talk path; transfers already running are continued on every tick. Push-to-talk updates
 * EngineState flags, the owner's status and mic notices and the dialog's indicator, then hands the
 * captured speech to the recognition port. Completed hands-free listening blocks are shown on the
 * result line and are recognised unless adjustment is on.
 */
#include "engine/engine_poll.h"

#include <chrono>
#include <thread>

#include "enginelink/hypo_protocol.h"

namespace lexaro::engine {

using namespace lexaro::enginelink;

EnginePoll::EnginePoll(EngineContext ctx, SoundPort& sound, RecognitionPort& recognition, KeyDown keyDown)
    : ctx_(ctx), sound_(sound), recognition_(recognition), keyDown_(std::move(keyDown)) {}

void EnginePoll::tick(bool ownTimer) {
    EngineState& s = ctx_.state;
    const bool keyDown = keyDown_();

    if (s.playbackIdle && s.clientRecordIdle) {
        uint32_t command = ctx_.owner.poll();
        s.lastPoll = command;
        if (isRecordCommand(command)) {
            // A client recording starts only while the key is held; otherwise the command is
            // dropped and the owner is polled again on the next tick.
            if (keyDown) {
                s.captureRate = 8000;
                s.clientRecordIdle = false;
                ctx_.owner.status(u"RiRuz: Recording...");
                s.micActive = true;
                sound_.startClientRecording(command, ctx_);
            }
        } else if (isPlayCommand(command)) {
            s.playbackIdle = false;
            sound_.startPlayback(command, ctx_);
        } else {
            s.captureRate = 16000;
            // pollBusy stops a nested tick from entering push-to-talk while an earlier
            // push-to-talk call is still in progress.
            if (ownTimer && !s.pollBusy) {
                s.pollBusy = true;
                pushToTalk(keyDown);
                s.pollBusy = false;
            }
        }
    }

    // This also runs on the tick that started the transfer, so a new playback or client recording
    // advances at once.
    if (!s.playbackIdle) sound_.continuePlayback(keyDown, ctx_);
    if (!s.clientRecordIdle) sound_.continueClientRecording(keyDown, ctx_);
}

void EnginePoll::pushToTalk(bool keyDown) {
    EngineState& s = ctx_.state;
    // While the microphone listens, the key belongs to the end-pointer (in
    // hold mode it marks the utterance); a second capture cannot start.
    if (sound_.listening() && !s.pttActive) return;
    // Starting and stopping never happen in the same call, because a fresh start leaves released
    // false. The recording therefore ends on a later call, once the key is up or the buffer fills.
    bool released = !keyDown;
    if (s.micActive) {
        // A full buffer ends the recording as if the key had been released.
        if (sound_.pushToTalkBufferFull()) released = true;
    } else if (keyDown) {
        s.pttActive = true;
        s.micActive = true;
        sound_.startPushToTalk();
        ctx_.owner.status(u"RiRuz: Mic On");
        ctx_.owner.micState(true);
        ctx_.display.setRecordingIndicator(true);
    }
    if (s.micActive && released) {
        s.pttActive = false;
        s.micActive = false;
        CapturedSpeech speech = sound_.stopPushToTalk();
        ctx_.display.setRecordingIndicator(false);
        // The owner sees "Recognizing..." before recognition runs, and the mic-off notice only
        // after recognize has returned.
        ctx_.owner.status(u"RiRuz: Recognizing...");
        recognition_.recognize(speech, true, ctx_);
        ctx_.owner.micState(false);
    }
}

void EnginePoll::onListeningBlock(uint32_t wParam, uint32_t lParam) {
    switch (sound_.onListeningBlock(wParam, lParam, keyDown_())) {
        case ListeningOutcome::SpeechStarted: ctx_.display.setResultLine(u">"); break;
        case ListeningOutcome::SpeechContinues: ctx_.display.appendResultLine(u">"); break;
        case ListeningOutcome::UtteranceComplete:
            ctx_.display.setResultLine(u"#");
            if (!adjusting_) recognition_.recognize(sound_.completedUtterance(), false, ctx_);
            break;
        case ListeningOutcome::Cancelled:
            ctx_.display.setResultLine(u"_ESC_");
            ctx_.owner.result(HYPO_NONE);
            break;
        case ListeningOutcome::Silence: ctx_.display.setResultLine(u""); break;
        case ListeningOutcome::TooLong:
            // The dialog is refreshed before the sleep so that this message stays visible while
            // the thread is blocked for tooLongPauseMs_.
            ctx_.display.setResultLine(u"The level of recording is too high");
            ctx_.display.refresh();
            std::this_thread::sleep_for(std::chrono::milliseconds(tooLongPauseMs_));
            break;
    }
    ctx_.display.refresh();
}

}  // namespace lexaro::engine
