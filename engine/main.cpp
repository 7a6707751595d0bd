// voxeng: the speech recognition engine. A program with one small window
// that client programs find by its title; it owns the microphone and the
// loudspeaker and holds the push-to-talk key while it runs.
#include <QApplication>

#include "engine/engine_recognition.h"
#include "engine/engine_window.h"
#include "engine/push_to_talk_key.h"
#include "engine/sound/rec_snd_port.h"
#include "engine/sound/sound_device_config.h"
#include "engine/voxeng_dialog.h"
#include "platform/device_root.h"
#include "platform/qt/qt_message_pump.h"
#include "platform/termination_signals.h"
#include "platform/window_system.h"

using namespace lexaro;

namespace {
// The engine ends with this code when its dictionary cannot be loaded.
constexpr int kNoDictionary = -2;
}  // namespace

int main(int argc, char** argv) {
    platform::blockTerminationSignals();
    QApplication app(argc, argv);
    app.setApplicationName("voxeng");
    platform::qt::MessagePump pump;
    platform::qt::installQtMessageBoxes();

    // Another instance of the system's own front end would be brought
    // forward here on the handheld; nothing to do on the desktop.
    platform::findWindow(u"Talvenor Cadenzo");

    // Loaded before the key is taken, so that an engine that cannot start
    // leaves the shell's buttons as they were.
    auto recognition = engine::EngineRecognition::open(platform::programDir());
    if (!recognition) return kNoDictionary;

    uint8_t key = engine::readPushToTalkKey();
    engine::takeKeyFromShell(key);

    sound::RecSndPort sound(sound::openConfiguredSoundDevice());
    engine::EngineWindow window;
    engine::CVoxengDlg dialog(sound, *recognition, window, key);
    sound.followHoldMode(&dialog.state().holdMode);
    platform::Hwnd hwnd = dialog.create();
    platform::watchTerminationSignals([hwnd] { platform::postMessage(hwnd, platform::WM_CLOSE, 0, 0); });
    window.attach(hwnd, &dialog.state().holdMode, dialog.listeningFlag());
    window.show();
    dialog.run();

    engine::giveKeyToShell(dialog.state().pttKey);
    return 0;
}
