// The file sound device under CRecSnd: the microphone is a WAV file or a
// FIFO, the loudspeaker writes WAV files; pacing, end of input, rate
// conversion, the device-wide volume.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <numeric>
#include <thread>

#include "engine/sound/file_sound_device.h"
#include "engine/sound/rec_snd.h"
#include "engine/sound/sound_device_config.h"
#include "engine/sound/sound_transfer.h"
#include "engine/sound/wav_file.h"
#include "platform/message_box.h"
#include "platform/wave_volume.h"
#include "tests/sound/speech_sample.h"
#include "tests/support/device_fixture.h"

using namespace lexaro::sound;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using lexaro::test::testDeviceRoot;
using lexaro::test::waitUntil;

namespace {

// A sawtooth from -10000 up to 9999 that repeats every 20000 samples. Within one period each
// sample differs from its neighbours, so a shifted, dropped or reordered sample shows up in an
// exact comparison. For example, ramp(16000) ends at 5999.
std::vector<int16_t> ramp(size_t n) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = int16_t(int(i % 20000) - 10000);
    return s;
}

// Samples of a sine of hz at rate, scaled by amplitude. The conversion to int16_t truncates toward
// zero, so a peak can fall one short of the amplitude.
std::vector<int16_t> sine(size_t n, double hz, int rate, double amplitude) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = int16_t(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
    return s;
}

// Writes the samples as a WAV file under the test device root, interleaved when channels is 2. A
// failed write marks the test failed, but the path is still returned.
fs::path wavFile(const std::string& name, const std::vector<int16_t>& samples, int rate, int channels = 1) {
    fs::path p = testDeviceRoot() / name;
    EXPECT_TRUE(writeWav(p, samples.data(), samples.size(), rate, channels));
    return p;
}

// Copies the first n samples so that EXPECT_EQ can compare and print them as vectors. The caller
// must make sure n samples exist.
std::vector<int16_t> head(const int16_t* p, size_t n) { return {p, p + n}; }

// Counts sign changes between neighbouring samples, with zero taken as non-negative. A tone of f
// Hz sampled at r gives about 2f/r crossings per sample; for example, 1 kHz at 8 kHz gives one
// every 4 samples.
int zeroCrossings(const int16_t* s, size_t n) {
    int crossings = 0;
    for (size_t i = 1; i < n; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return crossings;
}

}  // namespace

// The push-to-talk buffer holds 80000 samples. One second of ramp at 16 kHz fills the first 16000,
// and the rest must be zeros once the file has ended.
TEST(FileSoundDevice, PushToTalkHearsTheFileThenSilence) {
    auto sound = ramp(16000);
    FileSoundDevice device({wavFile("say.wav", sound, 16000), {}, 0});
    CRecSnd rec(device);
    ASSERT_EQ(rec.StartPtt(), 0);
    ASSERT_TRUE(waitUntil([&] { return rec.PttBufferFull(); }));
    rec.StopPtt();
    // bytesCaptured counts bytes at two per sample: 80000 × 2 = 160000.
    EXPECT_EQ(rec.bytesCaptured, 160000);
    ASSERT_EQ(rec.pttSampleCount(), 80000u);
    EXPECT_EQ(head(rec.pttSamples(), 16000), sound);
    EXPECT_EQ(std::vector<int16_t>(rec.pttSamples() + 16000, rec.pttSamples() + 80000), std::vector<int16_t>(64000, 0));
    // Each capture hears the file from its start.
    ASSERT_EQ(rec.StartPtt(), 0);
    ASSERT_TRUE(waitUntil([&] { return rec.PttBufferFull(); }));
    rec.StopPtt();
    EXPECT_EQ(head(rec.pttSamples(), 16000), sound);
}

// 20000 samples at 8 kHz fill three 7680-sample client buffers in turn. At at = 0 and at = 7680
// each buffer takes a whole piece of the ramp; at at = 15360 it takes the last 4640 samples
// followed by 3040 zeros of silence.
TEST(FileSoundDevice, ClientRecordingFillsItsBuffersInTurn) {
    auto sound = ramp(20000);
    FileSoundDevice device({wavFile("say8k.wav", sound, 8000), {}, 0});
    CRecSnd rec(device);
    ASSERT_EQ(rec.StartClientRecording(true), 0);
    for (size_t at = 0; at < 3 * 7680; at += 7680) {
        ASSERT_TRUE(waitUntil([&] { return rec.ClientBufferFull(); })) << at;
        std::vector<int16_t> expected(7680, 0);
        std::copy(sound.begin() + std::ptrdiff_t(std::min(at, sound.size())),
                  sound.begin() + std::ptrdiff_t(std::min(at + 7680, sound.size())), expected.begin());
        EXPECT_EQ(head(rec.clientBuffer(), 7680), expected) << at;
        // Hands the full buffer back and lets recording continue into the other one. After this,
        // ClientBufferFull stays false until the other buffer fills.
        ASSERT_EQ(rec.StartClientRecording(false), 0);
    }
    rec.StopClientRecording();
}

// At pacePercent 100 the file plays in real time, so right after the start not even one
// 7680-sample buffer (0.96 s at 8 kHz) can be full. Stopping marks the partial buffer full, cut to
// a multiple of 320 samples.
TEST(FileSoundDevice, ARecordingReleasedAtOnceHoldsLessThanOneBuffer) {
    FileSoundDevice device({wavFile("say8k.wav", ramp(20000), 8000), {}, 100});
    CRecSnd rec(device);
    ASSERT_EQ(rec.StartClientRecording(true), 0);
    EXPECT_FALSE(rec.ClientBufferFull());
    rec.StopClientRecording();
    EXPECT_TRUE(rec.ClientBufferFull());
    EXPECT_LT(rec.clientPartialSamples(), 7680u);
    EXPECT_EQ(rec.clientPartialSamples() % 320, 0u);
}

// The bound allows elapsed × 16000 samples plus 160, which is 10 ms at 16 kHz. It is checked on
// every poll of waitUntil until 4800 samples (0.3 s) are in, and those samples must be the ramp's
// start.
TEST(FileSoundDevice, RealTimePaceNeverRunsAheadOfTheClock) {
    FileSoundDevice device({wavFile("say.wav", ramp(16000), 16000), {}, 100});
    auto in = device.openIn(16000, {});
    ASSERT_TRUE(in);
    std::vector<int16_t> buffer(80000);
    WaveHeader header;
    header.data = buffer.data();
    header.capacity = buffer.size();
    // The single 80000-sample header is prepared and queued before start. The device fills it and
    // publishes how far it has got in header.recorded.
    ASSERT_TRUE(in->prepare(header) && in->add(header));
    auto begin = std::chrono::steady_clock::now();
    in->start();
    // It may lag under load, but it never holds more than the time elapsed
    // allows (plus the 10 ms piece in hand).
    ASSERT_TRUE(waitUntil([&] {
        size_t recorded = header.recorded.load();
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        EXPECT_LE(double(recorded), elapsed * 16000 + 160) << "after " << elapsed << " s";
        return recorded >= 4800;
    }));
    EXPECT_EQ(head(buffer.data(), 4800), head(ramp(4800).data(), 4800));
}

TEST(FileSoundDevice, ConvertsTheFilesRateAndMixesStereoDown) {
    // A 1 kHz tone at 16 kHz on both channels, captured at 8 kHz.
    auto mono = sine(32000, 1000, 16000, 12000);
    // Each sample is written twice, so the left and right channels are identical and the
    // mixed-down signal should equal the mono tone.
    std::vector<int16_t> stereo;
    for (int16_t s : mono) stereo.insert(stereo.end(), {s, s});
    FileSoundDevice device({wavFile("tone.wav", stereo, 16000, 2), {}, 0});
    CRecSnd rec(device);
    ASSERT_EQ(rec.StartClientRecording(true), 0);
    ASSERT_TRUE(waitUntil([&] { return rec.ClientBufferFull(); }));
    const int16_t* got = rec.clientBuffer();
    // 0.96 s of 1 kHz: 1920 zero crossings; the amplitude survives.
    EXPECT_NEAR(zeroCrossings(got + 200, 7000), 7000 * 2000 / 8000, 6);
    // The peak must stay within 600 (5%) of the 12000 amplitude, so the down-mix neither adds the
    // two equal channels nor halves them.
    EXPECT_NEAR(*std::max_element(got + 200, got + 7200), 12000, 600);
    rec.StopClientRecording();
}

TEST(FileSoundDevice, FollowsAFifoWriterAndHearsSilenceAfterIt) {
    fs::path fifo = testDeviceRoot() / "mic";
    // Makes a named pipe with owner read and write access; the device reads it as the microphone.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FileSoundDevice device({fifo, {}, 0});
    CRecSnd rec(device);
    // The capture starts before the writer exists. Opening a FIFO for writing blocks until a
    // reader has it open, so the writer thread waits for the device.
    ASSERT_EQ(rec.StartPtt(), 0);
    auto sound = ramp(3000);
    fs::path staged = wavFile("staged.wav", sound, 16000);
    std::thread writer([&] {
        int fd = ::open(fifo.c_str(), O_WRONLY);
        std::ifstream in(staged, std::ios::binary);
        // The whole staged file, WAV header included, goes through the FIFO, so the device must
        // parse the header from the pipe.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // In two pieces with a pause: the capture waits for the writer.
        size_t half = bytes.size() / 2;
        EXPECT_EQ(::write(fd, bytes.data(), half), ssize_t(half));
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(::write(fd, bytes.data() + half, bytes.size() - half), ssize_t(bytes.size() - half));
        ::close(fd);
    });
    // The buffer must hold the 3000 samples followed by silence up to its 80000-sample capacity,
    // so the capture has to wait out the writer's pause.
    ASSERT_TRUE(waitUntil([&] { return rec.PttBufferFull(); }));
    writer.join();
    rec.StopPtt();
    EXPECT_EQ(head(rec.pttSamples(), 3000), sound);
    EXPECT_EQ(std::vector<int16_t>(rec.pttSamples() + 3000, rec.pttSamples() + 80000), std::vector<int16_t>(77000, 0));
}

TEST(FileSoundDevice, OneCaptureAtATimeAndAMissingFileIsNoDevice) {
    // Default settings still give a device whose openIn succeeds. While that capture exists, a
    // second openIn returns null whatever its rate; destroying the first capture frees the device.
    FileSoundDevice device(FileDeviceSettings{});
    auto first = device.openIn(16000, {});
    ASSERT_TRUE(first);
    EXPECT_FALSE(device.openIn(8000, {}));
    first.reset();
    EXPECT_TRUE(device.openIn(8000, {}));

    // A capture file that does not exist leaves the device without capture. StartListening reports
    // this as -1 with exactly one message box, which ScriptedMessageBoxes records for the checks.
    FileSoundDevice missing({testDeviceRoot() / "nothing.wav", {}, 0});
    EXPECT_FALSE(missing.hasCapture());
    lexaro::platform::ScriptedMessageBoxes boxes;
    CRecSnd rec(missing);
    EXPECT_EQ(rec.StartListening(1), -1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.text(0), "Device for sound recording is not found");
}

TEST(FileSoundDevice, PlaybackWritesTheBlocksAtTheDevicesVolume) {
    const auto& speech = lexaro::test::standardPhrase8k();
    // Two full 7680-sample blocks and one of 3200 need 18560 samples of the phrase.
    ASSERT_GE(speech.size(), 2 * 7680u + 3200u);
    // A GSM transfer whose length is not a multiple of 1560: its tail plays
    // as a shorter block.
    auto transfer = encodeTransfer(speech.data(), 2 * 7680 + 3200, TransferFormat::Gsm);
    ASSERT_TRUE(lexaro::platform::setWaveOutVolume(0xFFFF8000));  // half volume; the high word is not ours
    fs::path folder = testDeviceRoot() / "played";
    // There is no capture file, only a playback folder; each playback is written there as its own
    // WAV file.
    FileSoundDevice device({{}, folder, 0});
    CRecSnd rec(device);
    TransferDecoder decoder(transfer.data(), transfer.size(), false);
    std::vector<int16_t> block, expected;
    std::vector<size_t> blocks;
    bool first = true;
    while (!decoder.finished()) {
        // The first block starts playback at once; each later block waits until a playback buffer
        // is free again.
        ASSERT_TRUE(waitUntil([&] { return first || rec.playbackBufferFree(); }));
        decoder.nextBlock(block);
        blocks.push_back(block.size());
        // The file must hold each sample scaled by the volume's low word over 0xFFFF, with integer
        // division. For example, 1000 becomes 1000 × 32768 / 65535 = 500, and -1000 becomes -500.
        for (int16_t s : block) expected.push_back(int16_t(int32_t(s) * 0x8000 / 0xFFFF));
        ASSERT_EQ(rec.PlayBlock(block.data(), block.size(), first), 0);
        first = false;
    }
    // The decoder yields two whole 7680-sample blocks and then the 3200-sample tail.
    EXPECT_EQ(blocks, (std::vector<size_t>{7680, 7680, 3200}));
    ASSERT_TRUE(waitUntil([&] { return rec.PlaybackDone(); }));
    rec.StopPlayback();
    // The first playback of this device goes to playback-0001.wav, written at the 8 kHz of the
    // blocks.
    auto played = readWav(folder / "playback-0001.wav", nullptr);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->sampleRate, 8000);
    EXPECT_EQ(played->samples, expected);
}

TEST(FileSoundDevice, PlaybackStoppedEarlyKeepsWhatWasPlayed) {
    fs::path folder = testDeviceRoot() / "played";
    // At pacePercent 100 the 16000-sample tone at 8 kHz takes two seconds to play, so it is still
    // playing when the next calls arrive.
    FileSoundDevice device({{}, folder, 100});
    CRecSnd rec(device);
    auto tone = sine(16000, 440, 8000, 8000);
    ASSERT_EQ(rec.PlayBlock(tone.data(), tone.size(), true), 0);
    EXPECT_EQ(rec.PlayBlock(tone.data(), 10, false), 0);  // the second buffer
    EXPECT_EQ(rec.PlayBlock(tone.data(), 10, false), -4);  // the first still plays
    EXPECT_FALSE(rec.PlaybackDone());
    rec.StopPlayback();
    auto played = readWav(folder / "playback-0001.wav", nullptr);
    ASSERT_TRUE(played);
    // Stopping early writes the samples played so far, which are fewer than the tone's 16000.
    EXPECT_LT(played->samples.size(), tone.size());
    // The next playback goes to a new file.
    ASSERT_EQ(rec.PlayBlock(tone.data(), 80, true), 0);
    ASSERT_TRUE(waitUntil([&] { return rec.PlaybackDone(); }));
    rec.StopPlayback();
    EXPECT_TRUE(fs::exists(folder / "playback-0002.wav"));
}

TEST(FileSoundDevice, ListeningFindsAnUtteranceInTheFile) {
    // Quiet, one loud half second, quiet: one utterance of five blocks.
    std::vector<int16_t> sound(8000 * 2, 0);
    // The burst is 8000 samples, one 0.5 s block at 16 kHz. It is placed after 16000 quiet
    // samples, so it is exactly the third block.
    auto burst = sine(8000, 300, 16000, 25000);
    sound.insert(sound.end(), burst.begin(), burst.end());
    // Six quiet blocks follow, which leaves room for the hangover and the completion.
    sound.resize(sound.size() + 8000 * 6, 0);
    FileSoundDevice device({wavFile("utterance.wav", sound, 16000), {}, 0});
    std::vector<std::pair<uint32_t, uint32_t>> notices;
    auto window = lexaro::platform::createWindow(
        [&](uint32_t, uint32_t msg, uint32_t w, uint32_t l) {
            // Only capture notices are kept. Their two parameters identify the filled block and
            // are handed to OnBlock unchanged.
            if (msg == MM_WIM_DATA) notices.push_back({w, l});
            return 0;
        },
        u"", false);
    CRecSnd rec(device);
    // With hold mode off, loudness rather than the key decides where speech begins and ends, and
    // OnBlock is called with the key up.
    rec.holdMode = false;
    ASSERT_EQ(rec.StartListening(window), 0);
    std::vector<BlockOutcome> outcomes;
    ASSERT_TRUE(waitUntil([&] {
        lexaro::platform::Msg m;
        while (lexaro::platform::peekMessage(m)) lexaro::platform::dispatchMessage(m);
        // Dispatching the window's messages runs the procedure that collects notices, and each
        // notice is turned into an outcome in the order it arrived.
        for (auto [w, l] : notices) outcomes.push_back(rec.OnBlock(w, l, false));
        notices.clear();
        return outcomes.size() >= 6;
    }));
    rec.StopListening();
    using O = BlockOutcome;
    EXPECT_EQ(std::vector<O>(outcomes.begin(), outcomes.begin() + 6),
              (std::vector<O>{O::Silence, O::Silence, O::SpeechStarted, O::Silence, O::SpeechContinues,
                              O::UtteranceComplete}));
    // The utterance is three blocks: the quiet pre-roll block, the burst at offset 8000, and one
    // hangover block.
    ASSERT_EQ(rec.utteranceSamples(), 24000u);
    EXPECT_EQ(head(rec.utterance() + 8000, 8000), burst);
    lexaro::platform::destroyWindow(window);
}

TEST(SoundDeviceConfig, TheRegistryChoosesTheFileDevice) {
    // Nothing is configured at the start. After selectFileDevice, the stored settings read back
    // field by field, and openConfiguredSoundDevice builds a FileSoundDevice from them.
    EXPECT_FALSE(configuredFileDevice());
    FileDeviceSettings settings{testDeviceRoot() / "in.wav", testDeviceRoot() / "out", 250};
    ASSERT_TRUE(selectFileDevice(settings));
    auto read = configuredFileDevice();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->captureFile, settings.captureFile);
    EXPECT_EQ(read->playbackFolder, settings.playbackFolder);
    EXPECT_EQ(read->pacePercent, 250);
    auto device = openConfiguredSoundDevice();
    EXPECT_TRUE(dynamic_cast<FileSoundDevice*>(device.get()));
}
