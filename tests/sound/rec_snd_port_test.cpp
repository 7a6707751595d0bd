// The engine's poll with the real sound port and the file device: client
// recordings into the shared area in all three formats, their endings
// (key released, capacity reached, released too early), and playback of
// all three formats, stopped by the key or played to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/engine_poll.h"
#include "engine/sound/file_sound_device.h"
#include "engine/sound/rec_snd.h"
#include "engine/sound/rec_snd_port.h"
#include "engine/sound/sound_transfer.h"
#include "engine/sound/wav_file.h"
#include "enginelink/hypo_protocol.h"
#include "tests/sound/speech_sample.h"
#include "platform/window_system.h"
#include "tests/support/device_fixture.h"

using namespace lexaro;
using namespace lexaro::sound;
using namespace lexaro::enginelink;
namespace fs = std::filesystem;
using test::waitUntil;

namespace {

// Stands in for the link to the engine's owner. It records every result code, microphone state and
// status text it is given, and answers each poll with whatever command fill writes.
struct Owner : engine::OwnerLink {
    std::function<void()> fill;  // what the client writes on VXM_FILLAREA
    enginelink::HypoArea* area = nullptr;
    std::vector<uint32_t> results;
    std::vector<bool> micStates;
    std::vector<std::u16string> statuses;

    uint32_t poll() override {
        // Clearing the command first means a poll without fill returns 0, so a request is seen
        // only while fill keeps writing it.
        area->setCommand(0);
        if (fill) fill();
        return area->command();
    }
    bool hasOwner() override { return true; }
    void result(uint32_t code) override { results.push_back(code); }
    void micState(bool on) override { micStates.push_back(on); }
    void status(std::u16string_view text) override { statuses.emplace_back(text); }
};

// Keeps the history of the result line. Each set and each append adds a new entry, and an append
// extends the latest entry, or an empty line if there is none yet.
struct Display : engine::EngineDisplay {
    std::vector<std::u16string> resultLines;  // each state the line was in
    void setRecordingIndicator(bool) override {}
    void setResultLine(std::u16string_view text) override { resultLines.emplace_back(text); }
    void appendResultLine(std::u16string_view text) override {
        resultLines.push_back((resultLines.empty() ? u"" : resultLines.back()) + std::u16string(text));
    }
    void setSuggestions(const std::vector<std::u16string>&) override {}
    void refresh() override {}
};

// Copies every utterance handed to recognition so the test can compare its samples with the
// capture.
struct Recognition : engine::RecognitionPort {
    std::vector<std::vector<int16_t>> utterances;
    void recognize(const engine::CapturedSpeech& speech, bool, engine::EngineContext&) override {
        utterances.emplace_back(speech.samples, speech.samples + speech.count);
    }
};

// Names the record command for SCOPED_TRACE; any command other than HYPO_RECORD_GSM and
// HYPO_RECORD prints as 1400.
const char* nameOf(uint32_t command) {
    switch (command) {
    case HYPO_RECORD_GSM:
        return "GSM";
    case HYPO_RECORD:
        return "2400";
    default:
        return "1400";
    }
}

class EngineSound : public ::testing::Test {
protected:
    // The engine with a file device: the microphone hears `capture`.
    void makeEngine(const std::vector<int16_t>& capture, int pacePercent, int rate = 8000) {
        // The capture is written as mic.wav at rate, and playback goes to a played folder. The
        // port owns a FileSoundDevice built over both.
        fs::path wav = test::testDeviceRoot() / "mic.wav";
        ASSERT_TRUE(writeWav(wav, capture.data(), capture.size(), rate));
        folder_ = test::testDeviceRoot() / "played";
        auto device = std::make_unique<FileSoundDevice>(FileDeviceSettings{wav, folder_, pacePercent});
        port_ = std::make_unique<RecSndPort>(std::move(device));
        // The port reads hold mode through a pointer into state_, so a test switches it by
        // changing state_.holdMode.
        port_->followHoldMode(&state_.holdMode);
        owner_.area = &area_;
        // EnginePoll gets a callback that reads key_, so setting key_ between ticks is how a test
        // presses and releases the key.
        poll_ = std::make_unique<engine::EnginePoll>(engine::EngineContext{state_, area_, owner_, display_}, *port_,
                                                     recognition_, [this] { return key_; });
    }

    void askToRecord(uint32_t command, uint32_t capacity) {
        // The client's request, in which mode carries the capacity in bytes; fill rewrites it
        // together with the command on every poll.
        owner_.fill = [this, command, capacity] {
            area_.setCommand(command);
            area_.setMode(capacity);
        };
    }

    void askToPlay(uint32_t command, const std::vector<uint8_t>& bytes) {
        // For playback, mode carries the transfer's length and the bytes are copied in after
        // kDataOffset. They must fit in the area.
        owner_.fill = [this, command, bytes] {
            area_.setCommand(command);
            area_.setMode(uint32_t(bytes.size()));
            std::copy(bytes.begin(), bytes.end(), area_.data() + kDataOffset);
        };
    }

    // Ticks until the engine reports something (each tick after the
    // client's buffer is ready, so the count of buffers is the test's).
    bool tickUntilResult(size_t results = 1) {
        // Ticks repeatedly until the owner has seen the given number of result codes or waitUntil
        // gives up.
        return waitUntil([&] {
            poll_->tick();
            return owner_.results.size() >= results;
        });
    }
    bool bufferReady() {
        // Watches CRecSnd directly rather than the engine, so the test ticks only once a whole
        // client buffer is ready.
        return waitUntil([&] { return port_->recSnd().ClientBufferFull(); });
    }

    std::vector<uint8_t> recorded() const {
        // The engine leaves the recorded size in mode, so the transfer runs for that many bytes
        // from kDataOffset.
        return {area_.data() + kDataOffset, area_.data() + kDataOffset + area_.mode()};
    }

    std::vector<uint8_t> bytes_ = std::vector<uint8_t>(kAreaSize);
    // Declared after bytes_, so the vector already exists when the area is built over its storage.
    // Members are constructed in declaration order.
    HypoArea area_{bytes_.data(), bytes_.size()};
    engine::EngineState state_;
    Owner owner_;
    Display display_;
    Recognition recognition_;
    std::unique_ptr<RecSndPort> port_;
    std::unique_ptr<engine::EnginePoll> poll_;
    bool key_ = false;
    fs::path folder_;
};

}  // namespace

TEST_F(EngineSound, RecordsForTheClientWhileTheKeyIsHeldInEveryFormat) {
    const auto& speech = test::standardPhrase8k();
    for (uint32_t command : {HYPO_RECORD_GSM, HYPO_RECORD, HYPO_RECORD_LOW}) {
        SCOPED_TRACE(nameOf(command));
        // Each format gets a fresh owner, state and engine, so the results, microphone states and
        // statuses of one pass do not carry into the next.
        owner_ = Owner{};
        state_ = engine::EngineState{};
        makeEngine(speech, 0);
        askToRecord(command, kMaxSoundBytes);
        key_ = true;
        // The first tick with the key down starts the client recording at 8 kHz and turns the
        // microphone on.
        poll_->tick();
        EXPECT_FALSE(state_.clientRecordIdle);
        EXPECT_TRUE(state_.micActive);
        EXPECT_EQ(state_.captureRate, 8000);
        // Three buffers are taken, one per tick, while the key stays down. The fourth buffer,
        // filled after the release, ends the recording.
        for (int buffer = 0; buffer < 3; ++buffer) {
            ASSERT_TRUE(bufferReady());
            poll_->tick();
        }
        key_ = false;
        ASSERT_TRUE(bufferReady());
        ASSERT_TRUE(tickUntilResult());
        EXPECT_EQ(owner_.results, std::vector<uint32_t>{command});
        EXPECT_EQ(owner_.micStates, (std::vector<bool>{true, false}));
        EXPECT_EQ(owner_.statuses.front(), u"RiRuz: Recording...");
        EXPECT_EQ(owner_.statuses.back(), u"RiRuz: Recorded");
        EXPECT_TRUE(state_.clientRecordIdle);
        EXPECT_FALSE(state_.micActive);
        // micStatePending is still set after the release, while micStates shows the on and off
        // changes sent to the owner.
        EXPECT_TRUE(state_.micStatePending);

        // The area holds the speech from its start, in the asked format.
        TransferFormat format = command == HYPO_RECORD_GSM ? TransferFormat::Gsm
                                : command == HYPO_RECORD   ? TransferFormat::LowRate2400
                                                           : TransferFormat::LowRate1400;
        auto bytes = recorded();
        ASSERT_EQ(detectTransferFormat(bytes.data(), bytes.size()), format);
        // The marker at the front is not sound. What follows it must cover at least four whole
        // blocks: the three taken while the key was held, plus the last.
        size_t data = bytes.size() - transferMarkerBytes(format);
        size_t block = transferBlockBytes(format);
        EXPECT_GE(data, 4 * block);  // four whole buffers at least
        auto decoded = decodeTransfer(bytes.data(), bytes.size(), false);
        EXPECT_EQ(decoded.size() % 320, 0u);
        // On a busy machine the device may run past the phrase before the
        // release is seen; what it captured there is its silence.
        const size_t spoken = std::min(decoded.size(), speech.size());
        int afterPhrase = 0;
        for (size_t i = spoken; i < decoded.size(); ++i) afterPhrase = std::max(afterPhrase, std::abs(int{decoded[i]}));
        EXPECT_LT(afterPhrase, 200) << decoded.size() - spoken << " samples after the phrase";
        decoded.resize(spoken);
        // Only the part that overlaps the phrase is compared. GSM must come within 7.5 dB of
        // spectral distance, and the low-rate formats within 11.5 dB.
        auto match = test::compareSpeech({speech.begin(), speech.begin() + std::ptrdiff_t(spoken)}, decoded);
        EXPECT_LT(match.spectralDistanceDb, format == TransferFormat::Gsm ? 7.5 : 11.5);
        // Releases the port and its device before the next pass builds a new engine over a
        // rewritten mic.wav.
        port_.reset();
    }
}

TEST_F(EngineSound, ARecordingReleasedBeforeOneBufferReportsNothing) {
    // At pacePercent 100 the capture runs in real time, so one tick with the key down and one
    // after the release take far less than one 7680-sample buffer.
    makeEngine(test::standardPhrase8k(), 100);
    askToRecord(HYPO_RECORD_GSM, kMaxSoundBytes);
    area_.setMode(12345);  // what the client left there stays
    key_ = true;
    poll_->tick();
    key_ = false;
    poll_->tick();
    EXPECT_EQ(owner_.results, std::vector<uint32_t>{HYPO_NONE});
    EXPECT_EQ(owner_.micStates, (std::vector<bool>{true, false}));
    EXPECT_EQ(owner_.statuses.back(), u"RiRuz: <Short Hold>");
    EXPECT_TRUE(state_.clientRecordIdle);
    EXPECT_FALSE(state_.micActive);
    EXPECT_FALSE(port_->recSnd().clientRecording());
    // Nothing more comes of it.
    owner_.fill = nullptr;
    // With the request gone, a further tick reports nothing new.
    poll_->tick();
    EXPECT_EQ(owner_.results.size(), 1u);
}

TEST_F(EngineSound, ARecordingStopsWhenTheNextBlockWouldNotFitTheCapacity) {
    makeEngine(test::standardPhrase8k(), 0);
    // Room for the marker and one GSM block, not two.
    askToRecord(HYPO_RECORD_GSM, 3000);
    key_ = true;
    ASSERT_TRUE(tickUntilResult());
    EXPECT_EQ(owner_.results, std::vector<uint32_t>{HYPO_RECORD_FULL});
    EXPECT_EQ(area_.mode(), 4u + 1560u);
    EXPECT_EQ(owner_.micStates, (std::vector<bool>{true, false}));
    EXPECT_TRUE(state_.clientRecordIdle);
    EXPECT_FALSE(state_.micActive) << "the microphone is off, or the next poll would take it for push-to-talk";
    EXPECT_FALSE(port_->recSnd().clientRecording());
    // A record request without the key does nothing.
    key_ = false;
    poll_->tick();
    EXPECT_TRUE(state_.clientRecordIdle);
}

TEST_F(EngineSound, ACapacityBeyondTheAreaIsBoundedByIt) {
    // One second of constant 1000 at 8 kHz is enough for one 7680-sample buffer and the start of
    // the next.
    makeEngine(std::vector<int16_t>(8000, 1000), 0);
    // A capacity of nearly 4 GiB must be cut down to kMaxSoundBytes, and the recorded size must
    // not go beyond it.
    askToRecord(HYPO_RECORD_LOW, 0xFFFFFFF0u);
    key_ = true;
    poll_->tick();
    ASSERT_TRUE(bufferReady());
    poll_->tick();
    key_ = false;
    ASSERT_TRUE(tickUntilResult());
    EXPECT_EQ(owner_.results, std::vector<uint32_t>{HYPO_RECORD_LOW});
    EXPECT_LE(area_.mode(), kMaxSoundBytes);
}

TEST_F(EngineSound, PlaysEveryFormatToTheEndAndReportsIt) {
    const auto& speech = test::standardPhrase8k();
    std::vector<int16_t> part(speech.begin(), speech.begin() + 2 * 7680 + 3200);
    // No capture sound is needed; only the playback folder is used.
    makeEngine({}, 0);
    // Each playback writes the next numbered file, so the three formats go to playback-0001 to
    // playback-0003 in order.
    int file = 0;
    for (TransferFormat format : {TransferFormat::Gsm, TransferFormat::LowRate2400, TransferFormat::LowRate1400}) {
        auto bytes = encodeTransfer(part.data(), part.size(), format);
        askToPlay(HYPO_PLAY, bytes);
        owner_.results.clear();
        ASSERT_TRUE(tickUntilResult());
        EXPECT_EQ(owner_.results, std::vector<uint32_t>{HYPO_PLAY});
        EXPECT_TRUE(state_.playbackIdle);
        char name[32];
        std::snprintf(name, sizeof name, "playback-%04d.wav", ++file);
        auto played = readWav(folder_ / name, nullptr);
        ASSERT_TRUE(played) << name;
        EXPECT_EQ(played->samples.size(), part.size());
        // GSM output must equal the decoder's own samples exactly, while the low-rate formats are
        // compared only by spectral distance.
        if (format == TransferFormat::Gsm) {
            EXPECT_EQ(played->samples, decodeTransfer(bytes.data(), bytes.size(), false));
        } else {
            EXPECT_LT(test::compareSpeech(part, played->samples).spectralDistanceDb, 11.5);
        }
    }
    // Plain HYPO_PLAY playbacks leave the post filter off.
    EXPECT_FALSE(port_->postFilter());
}

TEST_F(EngineSound, TheKeyStopsAPlaybackAndTheLoudPlaybackKeepsThePostFilterOn) {
    const auto& speech = test::standardPhrase8k();
    // At pacePercent 100 the whole phrase plays in real time, so after two ticks it is still
    // playing when the key goes down.
    makeEngine({}, 100);
    auto bytes = encodeTransfer(speech.data(), speech.size(), TransferFormat::LowRate1400);
    askToPlay(HYPO_PLAY_ALT, bytes);
    poll_->tick();
    EXPECT_FALSE(state_.playbackIdle);
    // HYPO_PLAY_ALT switches the post filter on as soon as the playback starts.
    EXPECT_TRUE(port_->postFilter());
    poll_->tick();
    key_ = true;
    // Pressing the key during playback stops it. The result arrives on that same tick, and the
    // file holds only what had played.
    poll_->tick();
    EXPECT_EQ(owner_.results, std::vector<uint32_t>{HYPO_PLAY_ALT});
    EXPECT_TRUE(state_.playbackIdle);
    EXPECT_FALSE(port_->recSnd().playing());
    auto played = readWav(folder_ / "playback-0001.wav", nullptr);
    ASSERT_TRUE(played);
    EXPECT_LT(played->samples.size(), speech.size());

    // A later plain playback does not switch the post filter off.
    key_ = false;
    auto small = encodeTransfer(speech.data(), 640, TransferFormat::LowRate2400);
    askToPlay(HYPO_PLAY, small);
    // Results are not cleared here, so the plain playback's result is the second one.
    ASSERT_TRUE(tickUntilResult(2));
    EXPECT_EQ(owner_.results.back(), HYPO_PLAY);
    EXPECT_TRUE(port_->postFilter());
}

TEST_F(EngineSound, AnEmptyOrBrokenTransferEndsAtOnce) {
    makeEngine({}, 0);
    // An empty transfer and a six-byte one that does not decode each end on the first tick with
    // the HYPO_PLAY result and leave playback idle.
    for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{0x00, 0xFF, 0x00, 0xFF, 1, 2}}) {
        askToPlay(HYPO_PLAY, bytes);
        owner_.results.clear();
        ASSERT_TRUE(tickUntilResult());
        EXPECT_EQ(owner_.results, std::vector<uint32_t>{HYPO_PLAY});
        EXPECT_TRUE(state_.playbackIdle);
    }
}

TEST_F(EngineSound, ListeningHandsACompletedUtteranceToTheRecognition) {
    // Quiet, half a second of loud sound, quiet: with hold mode off the
    // end-pointer finds one utterance of five blocks.
    std::vector<int16_t> capture(16000, 0);
    // Half a second of square wave at ±24000, 20 samples high and 20 low (400 Hz at 16 kHz). It
    // comes after one second of quiet and is followed by three seconds of quiet.
    for (int i = 0; i < 8000; ++i) capture.push_back(int16_t(i % 40 < 20 ? 24000 : -24000));
    capture.resize(capture.size() + 6 * 8000, 0);
    makeEngine(capture, 0, 16000);
    state_.holdMode = false;
    platform::Hwnd window = platform::createWindow(
        [this](platform::Hwnd, uint32_t msg, uint32_t w, uint32_t l) {
            // Each capture notice goes from the window procedure straight to the engine's
            // listening handler.
            if (msg == MM_WIM_DATA) poll_->onListeningBlock(w, l);
            return 0;
        },
        u"", false);
    ASSERT_EQ(port_->startListening(window), 0);
    EXPECT_TRUE(port_->listening());
    // Pumping the messages drives the whole chain; the wait ends once recognition has received an
    // utterance.
    ASSERT_TRUE(waitUntil([&] {
        platform::Msg m;
        while (platform::peekMessage(m)) platform::dispatchMessage(m);
        return !recognition_.utterances.empty();
    }));
    port_->stopListening();
    EXPECT_FALSE(port_->listening());
    // The dialog showed the onset, its continuation and the completion.
    auto& lines = display_.resultLines;
    auto onset = std::find(lines.begin(), lines.end(), u">");
    ASSERT_NE(onset, lines.end());
    // Takes four entries from the onset on, capped at the end of the history: the onset mark, the
    // line set empty, the mark again for the continuation, and # on completion.
    EXPECT_EQ(std::vector<std::u16string>(onset, std::min(onset + 4, lines.end())),
              (std::vector<std::u16string>{u">", u"", u">", u"#"}));
    ASSERT_EQ(recognition_.utterances.size(), 1u);
    const auto& heard = recognition_.utterances[0];
    // 24000 samples are three 8000-sample blocks. The middle one must be the square wave, which
    // starts at 16000 in the capture.
    ASSERT_EQ(heard.size(), 24000u);
    EXPECT_EQ(std::vector<int16_t>(heard.begin() + 8000, heard.begin() + 16000),
              std::vector<int16_t>(capture.begin() + 16000, capture.begin() + 24000));
    platform::destroyWindow(window);
}
