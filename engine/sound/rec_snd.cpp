/*
 * Runs the recognizer's sound work: a listening capture that sorts blocks into speech and silence,
 * a push-to-talk capture into one large buffer, a client capture that alternates two buffers, and
 * playback that alternates two buffers. A start is refused with kWaveBusy while captureOpen()
 * reports a capture as open. Listening posts an MM_WIM_DATA message for each filled block,
 * carrying a session number and the block's index. The window passes these back to OnBlock, which
 * checks them, collects speech into collection_ and returns the dialog's next step. Headers are
 * bound to their buffers once, in the constructor, and each stop path unprepares them before the
 * device is released.
 */
#include "engine/sound/rec_snd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/message_box.h"
#include "platform/wave_volume.h"

namespace lexaro::sound {

namespace {

// PlayBlock's result when the buffer it would fill is still queued for playing.
constexpr int kPlaybackBusy = -4;

// The header points into the vector's storage and records the buffer's index in user. Resizing the
// vector later would leave data dangling.
void bindBuffer(WaveHeader& header, std::vector<int16_t>& buffer, uint32_t tag) {
    header.data = buffer.data();
    header.capacity = buffer.size();
    header.user = tag;
}

// Stops at the first failure. Headers already prepared stay prepared, for unprepareAll to undo.
bool prepareAll(WaveIn& in, WaveHeader* headers, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!in.prepare(headers[i])) return false;
    return true;
}

void unprepareAll(WaveIn& in, WaveHeader* headers, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (headers[i].prepared) in.unprepare(headers[i]);
}

// Stops a capture and closes it: every header comes back done with what it
// holds, and none stays prepared.
void closeCapture(std::unique_ptr<WaveIn>& in, WaveHeader* headers, size_t n) {
    if (!in) return;
    in->stop();
    in->reset();
    unprepareAll(*in, headers, n);
    in.reset();
}

void showListeningError(int result) {
    const char16_t* text = nullptr;
    switch (result) {
    case kWaveNoDevice:
        text = u"Device for sound recording is not found";
        break;
    case kWaveBusy:
        text = u"Recording channel of sound card is busy";
        break;
    case kWavePrepareFailed:
        text = u"Impossible to prepare header for sound recording";
        break;
    default:
        // Other codes show no message; the caller still receives the code.
        return;
    }
    platform::messageBox(text, u"Error", platform::kMbOk | platform::kMbIconStop);
}

}  // namespace

CRecSnd::CRecSnd(SoundDevice& device, OpenRetry retry)
    : device_(device), retry_(std::move(retry)), collection_(kCollectionSamples) {
    for (int i = 0; i < kListeningBuffers; ++i) {
        listenBuffers_[i].resize(kBlockSamples);
        bindBuffer(listenHeaders_[i], listenBuffers_[i], uint32_t(i));
    }
    // The push-to-talk header records straight into collection_, the same buffer that listening
    // collects utterances into.
    bindBuffer(pttHeader_, collection_, 0);
    for (int i = 0; i < 2; ++i) {
        clientBuffers_[i].resize(kClientBufferSamples);
        bindBuffer(clientHeaders_[i], clientBuffers_[i], uint32_t(i));
        outputBuffers_[i].resize(kOutputBufferSamples);
        bindBuffer(outputHeaders_[i], outputBuffers_[i], uint32_t(i));
    }
}

CRecSnd::~CRecSnd() {
    // Each stop returns at once when its part is not open, so destroying an idle object touches no
    // device.
    StopListening();
    StopPtt();
    StopClientRecording();
    StopPlayback();
}

// ----- listening

int CRecSnd::StartListening(platform::Hwnd window) {
    // Stays kWaveBusy when a capture is already open, and that code is reported.
    int result = kWaveBusy;
    if (!captureOpen()) {
        // A new session number for each start lets OnBlock ignore notices still queued from an
        // earlier capture.
        const uint32_t session = ++session_;
        auto notice = [window, session](WaveHeader& h) {
            platform::postMessage(window, MM_WIM_DATA, session, h.user);
        };
        listenIn_ = openCapture(device_, kRecognitionRate, notice, retry_, &result);
    }
    if (listenIn_ && !prepareAll(*listenIn_, listenHeaders_.data(), listenHeaders_.size())) {
        closeCapture(listenIn_, listenHeaders_.data(), listenHeaders_.size());
        result = kWavePrepareFailed;
    }
    if (!listenIn_) {
        showListeningError(result);
        return result;
    }
    stopping = 0;
    resetEndPointer();
    // -1 means there is no earlier block, so the first onset gets a silent lead-in block.
    blockIndex = -1;
    // Every header is queued at the start. OnBlock returns each one to the device only after the
    // block that follows it has come in.
    for (auto& h : listenHeaders_) listenIn_->add(h);
    listenIn_->start();
    return kWaveOk;
}

void CRecSnd::StopListening() {
    if (!listenIn_) return;
    // From here on, OnBlock ignores notices that arrive during and after the close.
    stopping = 1;
    closeCapture(listenIn_, listenHeaders_.data(), listenHeaders_.size());
    resetEndPointer();
}

void CRecSnd::resetEndPointer() {
    speaking = false;
    started = false;
    hangover = 0;
    blockCount = 0;
    utterancePeak = 0;
    blockPeak = 0;
    writePos = 0;
}

void CRecSnd::measureBlock(const int16_t* samples) {
    // Every second sample is enough to tell speech from silence.
    const int threshold = speaking ? kLoudWhileSpeaking : kLoudWhileSilent;
    int loud = 0;
    for (size_t i = 0; i < kBlockSamples; i += 2) {
        int level = std::abs(int(samples[i]));
        blockPeak = std::max(blockPeak, level);
        if (level > threshold) ++loud;
    }
    // A count of exactly kLoudSamplesToSwitch leaves the current state unchanged in either
    // direction.
    if (speaking && loud < kLoudSamplesToSwitch) speaking = false;
    else if (!speaking && loud > kLoudSamplesToSwitch) speaking = true;
}

bool CRecSnd::collect(const int16_t* samples) {
    // Refuses a block that would overrun collection_; OnBlock treats the refusal as an utterance
    // that is too long.
    if (writePos + kBlockSamples > collection_.size()) return false;
    std::memcpy(collection_.data() + writePos, samples, kBlockSamples * sizeof(int16_t));
    writePos += kBlockSamples;
    return true;
}

BlockOutcome CRecSnd::OnBlock(uint32_t session, uint32_t block, bool keyDown) {
    // Drops stale or out-of-range notices, and any notice whose header the device has not yet
    // marked done.
    if (!listenIn_ || stopping || session != session_ || block >= uint32_t(kListeningBuffers) ||
        !listenHeaders_[block].done.load(std::memory_order_acquire))
        return BlockOutcome::Silence;
    const int16_t* samples = listenBuffers_[block].data();
    const int previous = blockIndex;
    const int countBefore = blockCount;
    // Whatever happens below, this block is the one filled last.
    struct Remember {
        int& index;
        int value;
        // The destructor records the block on every return path, including the early returns
        // below.
        ~Remember() { index = value; }
    } remember{blockIndex, int(block)};

    if (blockCount == 0) utterancePeak = 0;
    blockPeak = 0;

    // The block filled before this one goes back to the device, but only
    // once it can no longer be needed as the 0.5 s before an onset: a fast
    // device could otherwise fill it while it is being copied.
    int requeueAnswer = 0;
    bool requeued = false;
    // Returns the previous block to the device at most once per call. requeueAnswer becomes 1 when
    // the device refuses the block.
    auto requeuePrevious = [&] {
        if (requeued) return;
        requeued = true;
        if (previous >= 0) requeueAnswer = listenIn_->add(listenHeaders_[previous]) ? 0 : 1;
    };

    bool tooLong = false;
    // In hold mode the key, not the signal level, decides whether this block is speech.
    if (holdMode) {
        requeuePrevious();
        const bool wasSpeaking = speaking;
        speaking = keyDown;
        if (!keyDown) {
            // If the key is released within the first block of speech, or with nothing collected
            // after a refused requeue, the collection is forced to end on this block. Having fewer
            // than two blocks, it ends as Cancelled.
            if ((wasSpeaking && blockCount < 2) || (blockCount == 0 && requeueAnswer == 1)) {
                hangover = 0;
                started = true;
            }
            speaking = false;
        }
    } else {
        measureBlock(samples);
    }

    if (started) utterancePeak = std::max(utterancePeak, blockPeak);

    if (speaking || hangover > 0) {
        const bool startsNow = !started;
        if (startsNow) {
            // Hold mode starts with an empty collection. Automatic mode counts the lead-in block
            // as the first block.
            writePos = 0;
            blockCount = 0;
            if (!holdMode) {
                // The 0.5 s before the onset (silence for the very first block).
                if (previous >= 0) {
                    collect(listenBuffers_[previous].data());
                } else {
                    std::fill_n(collection_.begin(), kBlockSamples, int16_t(0));
                    writePos = kBlockSamples;
                }
                blockCount = 1;
            }
            utterancePeak = blockPeak;
        }
        requeuePrevious();
        // The collection holds 10 blocks: an utterance that outgrows it ends
        // as too long, as one beyond 28 blocks would.
        const bool stored = collect(samples);
        blockCount += 1;
        started = true;
        // Speech resets the hangover to kHangoverBlocks. Silence counts it down, so the collection
        // takes in that many trailing silent blocks before it ends.
        hangover = speaking ? kHangoverBlocks : std::max(0, hangover - 1);
        if (!stored || blockCount > kMaxUtteranceBlocks) {
            hangover = 0;
            tooLong = true;
        } else if (hangover > 0) {
            // Every second block of an utterance (by the count this block
            // found) tells the dialog that speech goes on.
            if (countBefore % 2 == 1) return BlockOutcome::SpeechContinues;
            return startsNow ? BlockOutcome::SpeechStarted : BlockOutcome::Silence;
        }
    } else {
        requeuePrevious();
        // This point is reached only when the hangover is spent, so a collection that has started
        // falls through and ends below.
        if (!started || hangover > 0) return BlockOutcome::Silence;
    }

    // The collection ended.
    BlockOutcome outcome;
    if (tooLong) {
        outcome = BlockOutcome::TooLong;
    } else if (blockCount >= 2) {
        // For example, a lead-in and four blocks give a blockCount of 5, so bytesCaptured becomes
        // 3.
        bytesCaptured = blockCount - 2;
        outcome = BlockOutcome::UtteranceComplete;
    } else {
        outcome = BlockOutcome::Cancelled;
    }
    // Clears the state so the next block starts fresh. collection_ keeps its samples until the
    // next onset overwrites them.
    speaking = false;
    started = false;
    blockCount = 0;
    hangover = 0;
    writePos = 0;
    return outcome;
}

// ----- push-to-talk

int CRecSnd::StartPtt() {
    // Cleared first, so a start that fails reports zero.
    bytesCaptured = 0;
    if (captureOpen()) return kWaveBusy;
    int result = kWaveOk;
    pttIn_ = openCapture(device_, kRecognitionRate, {}, retry_, &result);
    if (!pttIn_) return result;
    if (!pttIn_->prepare(pttHeader_) || !pttIn_->add(pttHeader_)) {
        closeCapture(pttIn_, &pttHeader_, 1);
        return kWavePrepareFailed;
    }
    pttIn_->start();
    return kWaveOk;
}

void CRecSnd::StopPtt() {
    if (!pttIn_) return;
    closeCapture(pttIn_, &pttHeader_, 1);
    // The header's sample count times 2 is its size in bytes, at 2 bytes per 16-bit sample.
    bytesCaptured = int(pttHeader_.recorded.load(std::memory_order_acquire) * 2);
}

bool CRecSnd::PttBufferFull() const {
    return pttIn_ && pttHeader_.done.load(std::memory_order_acquire);
}

// ----- client recording

int CRecSnd::StartClientRecording(bool first) {
    if (first) {
        if (captureOpen()) return kWaveBusy;
        int result = kWaveOk;
        clientIn_ = openCapture(device_, kClientRate, {}, retry_, &result);
        if (!clientIn_) return result;
        if (!prepareAll(*clientIn_, clientHeaders_.data(), 2) || !clientIn_->add(clientHeaders_[0])) {
            closeCapture(clientIn_, clientHeaders_.data(), 2);
            return kWavePrepareFailed;
        }
        // On the first call, header 0 is queued here and header 1 is queued just below, after
        // which current flips back to 0. Both buffers are then queued, and current names the one
        // that fills first.
        clientCurrent_ = 1;
        bytesCaptured = 0;
    }
    if (!clientIn_) return kWaveNoDevice;
    // Queueing marks the header not done and starts it empty.
    clientIn_->add(clientHeaders_[clientCurrent_]);
    clientCurrent_ = 1 - clientCurrent_;
    if (first) clientIn_->start();
    return kWaveOk;
}

void CRecSnd::StopClientRecording() {
    if (!clientIn_) return;
    closeCapture(clientIn_, clientHeaders_.data(), 2);
    size_t recorded = clientHeaders_[clientCurrent_].recorded.load(std::memory_order_acquire);
    // Rounds down to whole 640-byte units, then multiplies by 320. For example, 1500 samples make
    // 3000 bytes, which is 4 units, giving 1280.
    bytesCaptured = int(recorded * 2 / 640 * 320);
}

bool CRecSnd::ClientBufferFull() const {
    return clientHeaders_[clientCurrent_].done.load(std::memory_order_acquire);
}

const int16_t* CRecSnd::clientBuffer() const { return clientBuffers_[clientCurrent_].data(); }

// ----- playback

int CRecSnd::playbackFailed(int result) {
    StopPlayback();
    return result;
}

int CRecSnd::PlayBlock(const int16_t* samples, size_t count, bool first) {
    if (first) {
        StopPlayback();
        int result = kWaveOk;
        out_ = openPlayback(device_, kClientRate, retry_, &result);
        if (!out_) return result;
        for (auto& h : outputHeaders_)
            if (!out_->prepare(h)) return playbackFailed(kWavePrepareFailed);
        // Both headers are marked done, so the first write finds a free buffer and PlaybackDone
        // holds before any write.
        outputHeaders_[0].done.store(true);
        outputHeaders_[1].done.store(true);
        outputCurrent_ = 0;
    }
    if (!out_) return kWaveNoDevice;
    if (!playbackBufferFree()) return kPlaybackBusy;
    WaveHeader& h = outputHeaders_[outputCurrent_];
    // Samples beyond the buffer's capacity are dropped.
    count = std::min(count, h.capacity);
    // The device-wide volume, as the handheld's wave-out volume scaled the
    // output of every program.
    const uint32_t volume = platform::waveOutVolume() & 0xFFFF;
    // Only the low 16 bits of the volume are used. For example, volume 0x8000 turns sample 1000
    // into 1000 * 32768 / 65535 = 500. Even 32767 * 65535 still fits in int32.
    for (size_t i = 0; i < count; ++i) h.data[i] = int16_t(int32_t(samples[i]) * int32_t(volume) / 0xFFFF);
    h.length = count;
    // A failed write closes playback, so the next call must start again with first set.
    if (!out_->write(h)) return playbackFailed(kWavePrepareFailed);
    outputCurrent_ = 1 - outputCurrent_;
    return kWaveOk;
}

void CRecSnd::StopPlayback() {
    if (!out_) return;
    // The queue is emptied before its headers are unprepared.
    out_->reset();
    for (auto& h : outputHeaders_)
        if (h.prepared) out_->unprepare(h);
    out_.reset();
}

bool CRecSnd::playbackBufferFree() const {
    return outputHeaders_[outputCurrent_].done.load(std::memory_order_acquire);
}

bool CRecSnd::PlaybackDone() const {
    // Both headers being done means nothing is left queued for playing.
    return outputHeaders_[0].done.load(std::memory_order_acquire) &&
           outputHeaders_[1].done.load(std::memory_order_acquire);
}

}  // namespace lexaro::sound
