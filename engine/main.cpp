// voxeng: the speech recognition engine. A program with one small window
// that client programs find by its title; it owns the microphone and the
// loudspeaker and holds the push-to-talk key while it runs.
#include <QApplication>

#include "engine/engine_window.h"
#include "engine/push_to_talk_key.h"
#include "engine/sound/rec_snd_port.h"
#include "engine/sound/sound_device_config.h"
#include "engine/voxeng_dialog.h"
#include "platform/qt/qt_message_pump.h"
#include "platform/window_system.h"

using namespace lexaro;

namespace {

// Until recognition is wired in, utterances are rejected after the checks
// the engine makes before any search.
class NoRecognition : public engine::RecognitionPort {
public:
    void recognize(const engine::CapturedSpeech& speech, bool pushToTalk, engine::EngineContext& ctx) override {
        ctx.owner.poll();
        if (pushToTalk && ctx.state.holdMode && speech.count < 16000) {
            ctx.owner.result(enginelink::HYPO_NONE);
            ctx.owner.status(u"RiRuz: <Short Hold>");
            return;
        }
        ctx.display.setResultLine(u"-----------");
        ctx.display.refresh();
        ctx.owner.status(u"RiRuz: -----------");
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("voxeng");
    platform::qt::MessagePump pump;
    platform::qt::installQtMessageBoxes();

    // Another instance of the system's own front end would be brought
    // forward here on the handheld; nothing to do on the desktop.
    platform::findWindow(u"Talvenor Cadenzo");

    uint8_t key = engine::readPushToTalkKey();
    engine::takeKeyFromShell(key);

    sound::RecSndPort sound(sound::openConfiguredSoundDevice());
    NoRecognition recognition;
    engine::EngineWindow window;
    engine::CVoxengDlg dialog(sound, recognition, window, key);
    sound.followHoldMode(&dialog.state().holdMode);
    platform::Hwnd hwnd = dialog.create();
    window.attach(hwnd, &dialog.state().holdMode, dialog.listeningFlag());
    window.show();
    dialog.run();

    engine::giveKeyToShell(dialog.state().pttKey);
    return 0;
}
