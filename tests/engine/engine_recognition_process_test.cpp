// A real voxeng with the shipped dictionary and models, hearing a phrase
// from the file sound device while the test holds the push-to-talk key.
#include <gtest/gtest.h>

#include "enginelink/client_api.h"
#include "enginelink/hypo_protocol.h"
#include "platform/device_root.h"
#include "platform/keys.h"
#include "platform/registry.h"
#include "platform/window_system.h"
#include "tests/support/device_fixture.h"
#include "tests/support/spoken_wav.h"

using namespace lexaro;
using namespace lexaro::enginelink;
using namespace lexaro::platform;
using namespace std::chrono_literals;

namespace {

struct Command {
    const char16_t* phrase;
    uint32_t id;
};

const Command kCommands[] = {
    {u"Exit Translator", 318}, {u"About", 32775},        {u"Lexaro", 322},          {u"Travel Guide", 1077},
    {u"Flights service", 330}, {u"Currency calc", 324},  {u"Items converter", 327}, {u"Weather online", 325},
    {u"World clock", 326},     {u"Google maps", 328},
};

struct Listener {
    Hwnd window = 0;
    int fills = 0;
    std::vector<uint32_t> results;
    Listener() {
        window = createWindow([this](Hwnd, uint32_t msg, uint32_t w, uint32_t) -> int32_t {
            if (msg == VXM_FILLAREA) {
                ++fills;
                for (const auto& c : kCommands) AddPhrase(c.phrase, c.id);  // default mode: rejection on
            } else if (msg == VXM_RESULT) {
                results.push_back(w);
            }
            return 0;
        }, u"Listener");
    }
    ~Listener() { destroyWindow(window); }
};

}  // namespace

TEST(EngineRecognitionProcess, APhraseSaidWhileTheKeyIsHeldIsReportedByItsId) {
    fs::path wav = test::spokenWav("World clock", deviceRoot() / "speech");
    ASSERT_FALSE(wav.empty());
    auto engineKey = RegKey::create(Hive::LocalMachine, kEngineRegistryKey);
    engineKey->setString("Path", (test::binDir() / "voxeng").u16string());
    engineKey->setString("SoundDevice", u"file");
    engineKey->setString("SoundCaptureFile", wav.u16string());
    engineKey->setDword("SoundPace", 0);  // as fast as the engine takes it

    Listener client;
    ASSERT_EQ(AddRegisterApplication(client.window), 0);
    ASSERT_TRUE(test::pumpMessagesUntil([&] { return client.fills >= 1; }));
    setKeyDown(vk::kRecord, true);
    // The capture buffer fills at once; a full buffer ends the recording.
    ASSERT_TRUE(test::pumpMessagesUntil([&] { return !client.results.empty(); }, 20s));
    setKeyDown(vk::kRecord, false);
    EXPECT_EQ(client.results.front(), 326u) << "\"World clock\" was heard as another command";
    UnregisterApplication(0);
}
