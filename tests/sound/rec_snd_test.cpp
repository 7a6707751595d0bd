// CRecSnd with a device the test fills by hand: the end-pointer of the
// listening capture, the device errors and their messages, the retries.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/sound/portaudio_device.h"
#include "engine/sound/rec_snd.h"
#include "platform/message_box.h"
#include "platform/window_system.h"
#include "tests/sound/manual_sound_device.h"
#include "tests/support/device_fixture.h"

using namespace lexaro::sound;
using namespace lexaro::platform;
using lexaro::test::ManualSoundDevice;
using O = BlockOutcome;

namespace {

struct Waits {
    std::vector<std::chrono::milliseconds> slept;
    // Gives CRecSnd a retry whose sleep only records the duration asked for, so retries take no
    // real time and each wait can be checked.
    OpenRetry retry() {
        OpenRetry r;
        r.sleep = [this](std::chrono::milliseconds d) { slept.push_back(d); };
        return r;
    }
};

// Quiet room noise, a different pattern per block so blocks can be told apart.
std::vector<int16_t> quiet(int tag) {
    std::vector<int16_t> b(CRecSnd::kBlockSamples);
    // For a non-negative tag the values lie between -200 and 199.
    for (size_t i = 0; i < b.size(); ++i) b[i] = int16_t((int(i) * 37 + tag * 101) % 400 - 200);
    return b;
}

std::vector<int16_t> loud(int tag) {
    std::vector<int16_t> b(CRecSnd::kBlockSamples);
    // Steps between +20000 and -20000 every 8 samples, offset by the tag so that each block
    // differs from the others.
    for (size_t i = 0; i < b.size(); ++i) b[i] = int16_t(((i / 8) % 2 ? 20000 : -20000) + tag);
    return b;
}

std::vector<int16_t> slice(const int16_t* p, size_t from, size_t n) { return {p + from, p + from + n}; }

// Each test gets a window that collects capture notices, and a CRecSnd over the hand-driven device
// whose retry waits go to waits_.
class Listening : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = createWindow(
            [this](Hwnd, uint32_t msg, uint32_t w, uint32_t l) {
                if (msg == MM_WIM_DATA) notices_.push_back({w, l});
                return 0;
            },
            u"", false);
        rec_ = std::make_unique<CRecSnd>(device_, waits_.retry());
    }
    void TearDown() override {
        // The recorder is destroyed before the window it posts notices to.
        rec_.reset();
        destroyWindow(window_);
    }

    void start(bool holdMode) {
        // Hold mode is set before listening starts. Listening must open the device at 16 kHz with
        // three headers queued.
        rec_->holdMode = holdMode;
        ASSERT_EQ(rec_->StartListening(window_), 0);
        ASSERT_TRUE(device_.in);
        EXPECT_EQ(device_.lastRate, 16000);
        EXPECT_EQ(device_.in->queue.size(), 3u);
    }

    // The microphone hears one block; the engine gets its notice and runs
    // the end-pointer.
    O hear(const std::vector<int16_t>& block, bool keyDown = false) {
        size_t before = notices_.size();
        // The manual device must take the whole block, which fills the current header and should
        // post one notice to the window.
        EXPECT_EQ(device_.in->deliver(block), block.size());
        EXPECT_TRUE(lexaro::test::waitUntil([&] {
            Msg m;
            while (peekMessage(m)) dispatchMessage(m);
            return notices_.size() > before;
        }));
        lastNotice_ = notices_.back();
        O outcome = rec_->OnBlock(lastNotice_.first, lastNotice_.second, keyDown);
        // The block before goes back to the device; this one is kept.
        EXPECT_EQ(device_.in->queue.size(), 2u);
        return outcome;
    }

    std::vector<O> hearAll(const std::vector<std::vector<int16_t>>& blocks, bool keyDown = false) {
        std::vector<O> outcomes;
        for (const auto& b : blocks) outcomes.push_back(hear(b, keyDown));
        return outcomes;
    }

    ManualSoundDevice device_;
    Waits waits_;
    Hwnd window_ = 0;
    std::vector<std::pair<uint32_t, uint32_t>> notices_;
    std::pair<uint32_t, uint32_t> lastNotice_;
    std::unique_ptr<CRecSnd> rec_;
    ScriptedMessageBoxes boxes_;
};

}  // namespace

TEST_F(Listening, OneLoudBlockMakesAnUtteranceOfFiveBlocksRecognisedOnThree) {
    start(false);
    // Block by block: quiet(1) is silence, loud(2) is the onset, quiet(3) is the first hangover
    // block, quiet(4) continues it, and quiet(5) completes the utterance.
    EXPECT_EQ(hearAll({quiet(1), loud(2), quiet(3), quiet(4), quiet(5)}),
              (std::vector<O>{O::Silence, O::SpeechStarted, O::Silence, O::SpeechContinues, O::UtteranceComplete}));
    EXPECT_EQ(rec_->bytesCaptured, 3);
    ASSERT_EQ(rec_->utteranceSamples(), 24000u);
    // The 0.5 s before the onset, the loud block, the first hangover block.
    const size_t n = CRecSnd::kBlockSamples;
    EXPECT_EQ(slice(rec_->utterance(), 0, n), quiet(1));
    EXPECT_EQ(slice(rec_->utterance(), n, n), loud(2));
    EXPECT_EQ(slice(rec_->utterance(), 2 * n, n), quiet(3));
    // Quiet again: nothing is collected.
    EXPECT_EQ(hear(quiet(6)), O::Silence);
    // After completion, a quiet block starts nothing and started stays false.
    EXPECT_FALSE(rec_->started);
}

TEST_F(Listening, SpeechRightAtTheStartHasSilenceBeforeIt) {
    start(false);
    EXPECT_EQ(hearAll({loud(1), quiet(2), quiet(3), quiet(4)}),
              (std::vector<O>{O::SpeechStarted, O::Silence, O::SpeechContinues, O::UtteranceComplete}));
    // With nothing heard before the onset, the pre-roll block is all zeros.
    EXPECT_EQ(slice(rec_->utterance(), 0, CRecSnd::kBlockSamples), std::vector<int16_t>(CRecSnd::kBlockSamples, 0));
    EXPECT_EQ(slice(rec_->utterance(), CRecSnd::kBlockSamples, CRecSnd::kBlockSamples), loud(1));
}

TEST_F(Listening, ANoiseBurstEndsAsTooLongWhenTheCollectionIsFullAndNeverAsAnUtterance) {
    start(false);
    // One quiet block comes first, so that block is the pre-roll and the loud run starts with the
    // onset.
    hear(quiet(0));
    std::vector<O> outcomes;
    for (int i = 1; i <= 30; ++i) outcomes.push_back(hear(loud(i)));
    // The pre-roll and nine loud blocks fill the ten-block collection; the
    // tenth loud block ends the utterance.
    EXPECT_EQ(outcomes[9], O::TooLong);
    // None of the first nine loud blocks ends the utterance, and a continuing burst never
    // completes one. TooLong must come at least once more within the 30 blocks.
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.begin() + 9, O::TooLong), 0);
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), O::UtteranceComplete), 0);
    EXPECT_GE(std::count(outcomes.begin(), outcomes.end(), O::TooLong), 2);
    // The noise stops: the next utterance is again recognised normally.
    hearAll({quiet(40), quiet(41), quiet(42), quiet(43)});
    EXPECT_EQ(hearAll({quiet(50), loud(51), quiet(52), quiet(53), quiet(54)}).back(), O::UtteranceComplete);
    EXPECT_EQ(rec_->utteranceSamples(), 24000u);
}

TEST_F(Listening, InHoldModeAShortPressEndsAtTheNextBlock) {
    start(true);
    // In hold mode, the key down on a block starts speech. The key up on the very next block
    // cancels it, so no blocks stay collected.
    EXPECT_EQ(hear(loud(1), true), O::SpeechStarted);
    EXPECT_EQ(hear(quiet(2), false), O::Cancelled);
    EXPECT_FALSE(rec_->started);
    EXPECT_EQ(rec_->blockCount, 0);
}

TEST_F(Listening, InHoldModeTheKeyDecidesAndThreeBlocksFollowTheRelease) {
    start(true);
    // Loudness does not matter, only the key.
    EXPECT_EQ(hearAll({loud(0), quiet(1)}, false), (std::vector<O>{O::Silence, O::Silence}));
    EXPECT_EQ(hearAll({quiet(2), quiet(3), quiet(4), quiet(5)}, true),
              (std::vector<O>{O::SpeechStarted, O::SpeechContinues, O::Silence, O::SpeechContinues}));
    EXPECT_EQ(hearAll({quiet(6), quiet(7), quiet(8)}, false),
              (std::vector<O>{O::Silence, O::SpeechContinues, O::UtteranceComplete}));
    // Seven blocks, no pre-roll in hold mode: recognised on the first five.
    EXPECT_EQ(rec_->utteranceSamples(), 5u * CRecSnd::kBlockSamples);
    EXPECT_EQ(slice(rec_->utterance(), 0, CRecSnd::kBlockSamples), quiet(2));
    EXPECT_EQ(slice(rec_->utterance(), 4 * CRecSnd::kBlockSamples, CRecSnd::kBlockSamples), quiet(6));
}

TEST_F(Listening, NoticesOfAnEarlierSessionOrOfUnfinishedBlocksChangeNothing) {
    start(false);
    hear(quiet(1));
    // Keeps a notice of a block from this session so it can be replayed after the restart.
    auto stale = lastNotice_;
    rec_->StopListening();
    EXPECT_EQ(rec_->OnBlock(stale.first, stale.second, false), O::Silence);
    ASSERT_EQ(rec_->StartListening(window_), 0);
    EXPECT_EQ(rec_->OnBlock(stale.first, stale.second, false), O::Silence);  // the old session
    EXPECT_EQ(rec_->OnBlock(stale.first + 1, 0, false), O::Silence);         // not filled yet
    EXPECT_EQ(rec_->OnBlock(stale.first + 1, 7, false), O::Silence);         // no such block
    // No stale or unknown notice has selected a block, so blockIndex is still -1 and the next real
    // notices behave as after a fresh start.
    EXPECT_EQ(rec_->blockIndex, -1);
    EXPECT_EQ(hearAll({quiet(2), loud(3)}), (std::vector<O>{O::Silence, O::SpeechStarted}));
}

TEST_F(Listening, DeviceProblemsAreShownAndReturned) {
    struct Case {
        const char* what;
        bool capture;
        int failingOpens;
        bool prepareFails;
        int result;
        const char* message;
        size_t waits;
    };
    // Each case sets how the device fails. No capture gives -1 without waiting; every open refused
    // gives -2 after four waits of 2 s; a header that cannot be prepared gives -3; two refusals
    // and then success gives 0 after two waits, with no message.
    const Case cases[] = {
        {"no device", false, 0, false, -1, "Device for sound recording is not found", 0},
        {"busy", true, 100, false, -2, "Recording channel of sound card is busy", 4},
        {"header", true, 0, true, -3, "Impossible to prepare header for sound recording", 0},
        {"busy twice, then free", true, 2, false, 0, nullptr, 2},
    };
    for (const auto& c : cases) {
        ManualSoundDevice device;
        device.capture = c.capture;
        device.failingOpens = c.failingOpens;
        device.prepareFails = c.prepareFails;
        Waits waits;
        ScriptedMessageBoxes boxes;
        CRecSnd rec(device, waits.retry());
        EXPECT_EQ(rec.StartListening(window_), c.result) << c.what;
        EXPECT_EQ(rec.listening(), c.result == 0) << c.what;
        EXPECT_EQ(waits.slept, std::vector<std::chrono::milliseconds>(c.waits, std::chrono::milliseconds(2000)))
            << c.what;
        if (!c.message) {
            EXPECT_EQ(boxes.count(), 0u) << c.what;
            continue;
        }
        ASSERT_EQ(boxes.count(), 1u) << c.what;
        EXPECT_EQ(boxes.text(0), c.message);
        // Every error message must have the caption Error and the stop icon.
        EXPECT_EQ(boxes.caption(0), "Error");
        EXPECT_EQ(boxes.shown()[0].icon(), kMbIconStop);
        // A failed start must leave no capture open on the device.
        EXPECT_EQ(device.in, nullptr) << c.what << ": a failed start leaves nothing open";
    }
}

TEST_F(Listening, OtherCapturesFindTheMicrophoneBusyAtOnceWithoutMessages) {
    start(false);
    // While listening holds the microphone, push-to-talk and client recording return -2 at once.
    // There is no further open, no wait and no message, and listening goes on.
    int opens = device_.opens;
    EXPECT_EQ(rec_->StartPtt(), -2);
    EXPECT_EQ(rec_->StartClientRecording(true), -2);
    EXPECT_EQ(device_.opens, opens);
    EXPECT_TRUE(waits_.slept.empty());
    EXPECT_EQ(boxes_.count(), 0u);
    EXPECT_TRUE(rec_->listening());
}

TEST(PushToTalk, FailuresAreReturnedWithoutMessages) {
    ManualSoundDevice device;
    device.failingOpens = 5;
    Waits waits;
    ScriptedMessageBoxes boxes;
    CRecSnd rec(device, waits.retry());
    EXPECT_EQ(rec.StartPtt(), -2);
    // StartPtt returns -2 after exactly five opens, the number of refusals set here, so the next
    // open succeeds.
    EXPECT_EQ(device.opens, 5);
    EXPECT_EQ(rec.StartPtt(), 0);  // the device is free again
    rec.StopPtt();
    // Nothing was delivered, so no bytes were captured.
    EXPECT_EQ(rec.bytesCaptured, 0);
    device.capture = false;
    // Push-to-talk and client recording report failure only through their return value; no message
    // box appears for either.
    EXPECT_EQ(rec.StartClientRecording(true), -1);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(ClientRecording, BuffersAlternateAndTheLastOneIsCutToWholeFrames) {
    ManualSoundDevice device;
    CRecSnd rec(device);
    ASSERT_EQ(rec.StartClientRecording(true), 0);
    // Client recording opens at 8 kHz and starts the device with two headers, one per client
    // buffer.
    EXPECT_EQ(device.lastRate, 8000);
    ASSERT_TRUE(device.in && device.in->running);
    EXPECT_EQ(device.in->queue.size(), 2u);
    std::vector<int16_t> sound(3 * CRecSnd::kClientBufferSamples);
    // The samples count up from 1, so any shift between buffers shows up.
    std::iota(sound.begin(), sound.end(), int16_t(1));
    EXPECT_FALSE(rec.ClientBufferFull());
    // Exactly 7680 samples fill the first buffer.
    device.in->deliver({sound.begin(), sound.begin() + 7680});
    ASSERT_TRUE(rec.ClientBufferFull());
    EXPECT_EQ(slice(rec.clientBuffer(), 0, 7680), std::vector<int16_t>(sound.begin(), sound.begin() + 7680));
    ASSERT_EQ(rec.StartClientRecording(false), 0);  // the buffer goes back; the other one is current
    EXPECT_FALSE(rec.ClientBufferFull());
    device.in->deliver({sound.begin() + 7680, sound.begin() + 7680 + 1000});
    rec.StopClientRecording();
    EXPECT_FALSE(rec.clientRecording());
    EXPECT_TRUE(rec.ClientBufferFull());
    EXPECT_EQ(rec.clientPartialSamples(), 960u);  // 1000 samples, cut to a multiple of 320
    // The kept part is the first 960 of the 1000 samples delivered after the first buffer's 7680;
    // the last 40 are dropped.
    EXPECT_EQ(slice(rec.clientBuffer(), 0, 960), std::vector<int16_t>(sound.begin() + 7680, sound.begin() + 7680 + 960));
}

TEST(PortAudioDevice, WithoutSoundHardwareListeningSaysTheDeviceIsMissing) {
    PortAudioDevice device;
    // The test runs only on a machine without a microphone.
    if (device.hasCapture()) GTEST_SKIP() << "this machine has a microphone";
    ScriptedMessageBoxes boxes;
    CRecSnd rec(device);
    EXPECT_EQ(rec.StartListening(1), -1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.text(0), "Device for sound recording is not found");
    EXPECT_EQ(rec.StartPtt(), -1);
    std::vector<int16_t> samples(160);
    // PlayBlock returns 0 when the device has playback and -1 otherwise, and adds no message box;
    // only listening showed one.
    EXPECT_EQ(rec.PlayBlock(samples.data(), samples.size(), true), device.hasPlayback() ? 0 : -1);
    EXPECT_EQ(boxes.count(), 1u);
}
