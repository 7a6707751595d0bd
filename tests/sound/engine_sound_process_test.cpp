// A client program and a real voxeng process on the file sound device: the
// client asks for a GSM recording while the push-to-talk key is held, reads
// it back, hands it to the engine to play, and the played sound is the
// speech the microphone heard.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/sound/sound_device_config.h"
#include "engine/sound/sound_transfer.h"
#include "engine/sound/wav_file.h"
#include "enginelink/client_api.h"
#include "enginelink/hypo_protocol.h"
#include "platform/keys.h"
#include "platform/registry.h"
#include "platform/window_system.h"
#include "tests/sound/speech_sample.h"
#include "tests/support/device_fixture.h"

using namespace lexaro;
using namespace lexaro::enginelink;
using namespace lexaro::platform;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {


// A client that asks for what the test wants at each poll.
struct Client {
    enum class Ask { Nothing, RecordGsm, Play };
    Ask ask = Ask::Nothing;
    std::vector<uint8_t> toPlay;
    std::vector<uint32_t> results;
    std::vector<uint32_t> micStates;
    Hwnd window = 0;

    Client() {
        window = createWindow(
            [this](Hwnd, uint32_t msg, uint32_t wParam, uint32_t) -> int32_t {
                switch (msg) {
                case VXM_FILLAREA:
                    if (ask == Ask::RecordGsm) {
                        // The GSM request: the command and the capacity.
                        SetPlayEx(nullptr, 0, HYPO_RECORD_GSM);
                        SetMode(kMaxSoundBytes);
                    } else if (ask == Ask::Play) {
                        SetPlay(toPlay.data(), uint32_t(toPlay.size()));
                        ask = Ask::Nothing;
                    }
                    return 0;
                case VXM_RESULT:
                    results.push_back(wParam);
                    return 0;
                case VXM_MICSTATE:
                    micStates.push_back(wParam);
                    return 0;
                default:
                    return 0;
                }
            },
            u"Sound client");
    }
    ~Client() { destroyWindow(window); }
    bool got(uint32_t result) const { return std::find(results.begin(), results.end(), result) != results.end(); }
};

}  // namespace

TEST(EngineSoundProcess, AClientRecordsWhileTheKeyIsHeldReadsTheRecordingBackAndHearsItPlayed) {
    auto speech = test::spokenPhrase("Where is the station?", 8000);
    ASSERT_FALSE(speech.empty());
    fs::path mic = test::testDeviceRoot() / "mic.wav";
    fs::path played = test::testDeviceRoot() / "played";
    ASSERT_TRUE(sound::writeWav(mic, speech.data(), speech.size(), 8000));
    ASSERT_TRUE(sound::selectFileDevice({mic, played, 100}));
    RegKey::create(Hive::LocalMachine, kEngineRegistryKey)->setString("Path", (test::binDir() / "voxeng").u16string());

    Client client;
    ASSERT_EQ(AddRegisterApplication(client.window), 0);

    // Hold the key for about 1.5 s of speech while the client asks to record.
    client.ask = Client::Ask::RecordGsm;
    setKeyDown(vk::kRecord, true);
    ASSERT_TRUE(test::pumpMessagesUntil([&] { return !client.micStates.empty(); }));
    EXPECT_EQ(client.micStates.front(), 1u);
    EXPECT_EQ(navBarText(client.window), u"RiRuz: Recording...");
    client.ask = Client::Ask::Nothing;
    auto held = std::chrono::steady_clock::now() + 1500ms;
    test::pumpMessagesUntil([&] { return std::chrono::steady_clock::now() >= held; });
    setKeyDown(vk::kRecord, false);
    // The result comes first, then the microphone's "off".
    ASSERT_TRUE(test::pumpMessagesUntil([&] { return !client.results.empty() && client.micStates.size() >= 2; }));
    EXPECT_EQ(client.results, std::vector<uint32_t>{HYPO_RECORD_GSM});
    EXPECT_EQ(client.micStates, (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(navBarText(client.window), u"RiRuz: Recorded");

    uint8_t* buffer = nullptr;
    uint8_t complete = 0;
    uint32_t size = GetRecordSize(&buffer, &complete);
    ASSERT_TRUE(buffer);
    std::vector<uint8_t> recording(buffer, buffer + size);
    std::free(buffer);
    ASSERT_GE(size, 4u + 1560u) << "at least one full buffer was recorded";
    ASSERT_EQ(sound::detectTransferFormat(recording.data(), recording.size()), sound::TransferFormat::Gsm);
    auto heard = sound::decodeTransfer(recording.data(), recording.size(), false);
    ASSERT_LE(heard.size(), speech.size() + 7680);
    // What was recorded is the microphone's sound from its start (speech,
    // then silence if the key was held past its end).
    std::vector<int16_t> original(speech.begin(), speech.begin() + std::ptrdiff_t(std::min(heard.size(), speech.size())));
    original.resize(heard.size(), 0);
    EXPECT_LT(test::compareSpeech(original, heard).spectralDistanceDb, 7.5);
    EXPECT_GT(test::segmentalSnrDb(original, heard), 6.0);

    // Played back by the engine, it is the same sound again.
    client.toPlay = recording;
    client.ask = Client::Ask::Play;
    ASSERT_TRUE(test::pumpMessagesUntil([&] { return client.got(HYPO_PLAY); }));
    auto wav = sound::readWav(played / "playback-0001.wav", nullptr);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->sampleRate, 8000);
    EXPECT_EQ(wav->samples, heard);

    ASSERT_EQ(UnregisterApplication(0), 1);
}
