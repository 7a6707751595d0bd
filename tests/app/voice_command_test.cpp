// The whole chain: the main window registers with a real voxeng, the user
// holds Record and says a service's name, and the service opens.
#include <gtest/gtest.h>

#include "app/coming_soon_page.h"
#include "app/lx_app.h"
#include "app/main_dialog.h"
#include "enginelink/client_api.h"
#include "enginelink/hypo_protocol.h"
#include "platform/device_root.h"
#include "platform/keys.h"
#include "platform/registry.h"
#include "tests/support/device_fixture.h"
#include "tests/support/spoken_wav.h"
#include "tests/support/ui_driver.h"
#include "tools/devicesetup/device_setup.h"

using namespace lexaro;
using namespace lexaro::app;
using namespace lexaro::platform;

// Sets up a device and makes a recording of the spoken words "World clock". It then tells the
// engine, through its registry key, to read that recording as its sound input. Record is held on
// the main page until the service page opens, and that page's title is checked.
TEST(VoiceCommand, SayingAServiceNameOpensIt) {
    test::ensureQtApplication();
    devicesetup::setUpDevice(programDir());
    fs::path wav = test::spokenWav("World clock", deviceRoot() / "speech");
    // An empty path means no recording could be made; without one, nothing could be recognised.
    ASSERT_FALSE(wav.empty());
    auto engineKey = RegKey::create(Hive::LocalMachine, enginelink::kEngineRegistryKey);
    engineKey->setString("SoundDevice", u"file");
    engineKey->setString("SoundCaptureFile", wav.u16string());
    // The "file" device makes the engine read the capture file instead of a microphone.
    engineKey->setDword("SoundPace", 0);

    CLXApp& app = CLXApp::instance();
    // Settings, interface language and skin are all loaded before the main dialog is built.
    app.loadSettings();
    app.loadInterfaceLanguage();
    app.loadSkin();
    CLXMainDlg main;
    QString opened;
    test::UiScript script;
    script.onPage<CLXMainDlg>([](CLXMainDlg&) { test::holdKey(vk::kRecord, true); })
        .onPage<CComingSoonPage>([&](CComingSoonPage& page) {
            // Record is released once the service page has opened, and the page closes itself
            // after its title is taken.
            test::holdKey(vk::kRecord, false);
            opened = page.title();
            page.endDialog(0);
        })
        .onPage<CLXMainDlg>([&](CLXMainDlg& m) { m.endDialog(7); });
    script.start();
    app.runPage(main, main.voiceCallback());
    EXPECT_FALSE(script.failed()) << script.failure();
    EXPECT_EQ(opened, "World clock");
}
