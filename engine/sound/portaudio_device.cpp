/*
 * Implements SoundDevice over PortAudio. PortAudio is initialised on the first query or open. Each
 * open creates a mono 16-bit stream on the default device, whose callback exchanges audio with a
 * queue. A capture stream delivers the callback's samples into a CaptureQueue fed by add(). A
 * playback stream starts at once and takes samples from a PlaybackQueue, filling any shortfall
 * with silence. A WaveIn or WaveOut whose stream fails to open is discarded, so the caller gets
 * null.
 */
#include "engine/sound/portaudio_device.h"

#include <portaudio.h>

#include <algorithm>
#include <cstring>

#include "engine/sound/wave_queue.h"

namespace lexaro::sound {

namespace {

// Returns null when there is no default device or the open fails. Only the direction in use
// receives parameters; the other side is passed as null.
PaStream* openStream(bool input, int sampleRate, PaStreamCallback* callback, void* user) {
    PaDeviceIndex device = input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
    if (device == paNoDevice) return nullptr;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    PaStreamParameters params{};
    params.device = device;
    params.channelCount = 1;
    params.sampleFormat = paInt16;
    // Falls back to 0.05 s of latency when PortAudio has no information about the device.
    params.suggestedLatency = info ? (input ? info->defaultLowInputLatency : info->defaultLowOutputLatency) : 0.05;
    PaStream* stream = nullptr;
    PaError error = Pa_OpenStream(&stream, input ? &params : nullptr, input ? nullptr : &params, sampleRate,
                                  paFramesPerBufferUnspecified, paClipOff, callback, user);
    return error == paNoError ? stream : nullptr;
}

class PaWaveIn : public WaveIn {
public:
    PaWaveIn(int sampleRate, DoneNotice notice) : queue_(std::move(notice)) {
        // The object itself is the callback's user data, so the callback reaches queue_ through
        // it.
        stream_ = openStream(true, sampleRate, &PaWaveIn::callback, this);
    }
    ~PaWaveIn() override {
        // The stream is aborted and closed in this body, before queue_ is destroyed as a member,
        // so the callback cannot reach a destroyed queue.
        reset();
        if (stream_) Pa_CloseStream(stream_);
    }
    bool opened() const { return stream_ != nullptr; }

    // Prepared means only that the header has a buffer with room; the same flag is returned as the
    // result.
    bool prepare(WaveHeader& h) override { return h.prepared = h.data && h.capacity > 0; }
    void unprepare(WaveHeader& h) override { h.prepared = false; }
    bool add(WaveHeader& h) override { return queue_.add(h); }
    void start() override {
        if (!Pa_IsStreamActive(stream_)) Pa_StartStream(stream_);
    }
    void stop() override {
        // Only an active stream is aborted. An abort drops the audio still in flight instead of
        // draining it.
        if (Pa_IsStreamActive(stream_) == 1) Pa_AbortStream(stream_);
    }
    void reset() override {
        stop();
        queue_.reset();
    }

private:
    static int callback(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                        PaStreamCallbackFlags, void* user) {
        auto* self = static_cast<PaWaveIn*>(user);
        // Samples are delivered only when PortAudio provides an input buffer.
        if (input) self->queue_.deliver(static_cast<const int16_t*>(input), frames);
        return paContinue;
    }

    CaptureQueue queue_;
    PaStream* stream_ = nullptr;
};

class PaWaveOut : public WaveOut {
public:
    explicit PaWaveOut(int sampleRate) {
        stream_ = openStream(false, sampleRate, &PaWaveOut::callback, this);
        // Playback runs from the moment of opening. While the queue is empty, the callback plays
        // silence.
        if (stream_) Pa_StartStream(stream_);
    }
    ~PaWaveOut() override {
        reset();
        if (stream_) Pa_CloseStream(stream_);
    }
    bool opened() const { return stream_ != nullptr; }

    bool prepare(WaveHeader& h) override { return h.prepared = h.data && h.capacity > 0; }
    void unprepare(WaveHeader& h) override { h.prepared = false; }
    bool write(WaveHeader& h) override { return queue_.write(h); }
    // Only the queue is emptied; the stream keeps running and plays silence.
    void reset() override { queue_.reset(); }

private:
    static int callback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                        PaStreamCallbackFlags, void* user) {
        auto* self = static_cast<PaWaveOut*>(user);
        auto* out = static_cast<int16_t*>(output);
        size_t n = self->queue_.take(out, frames);
        // Zero-fills the part that take() did not supply, so the device never plays stale buffer
        // contents.
        std::fill(out + n, out + frames, int16_t(0));
        return paContinue;
    }

    PlaybackQueue queue_;
    PaStream* stream_ = nullptr;
};

}  // namespace

PortAudioDevice::PortAudioDevice() = default;

PortAudioDevice::~PortAudioDevice() {
    // Pa_Terminate is called only to balance a Pa_Initialize that succeeded.
    if (state_ == State::Running) Pa_Terminate();
}

bool PortAudioDevice::initialised() {
    // Initialisation is attempted once. After a failure, every later call reports false without
    // retrying.
    if (state_ == State::NotStarted) state_ = Pa_Initialize() == paNoError ? State::Running : State::Failed;
    return state_ == State::Running;
}

bool PortAudioDevice::hasCapture() { return initialised() && Pa_GetDefaultInputDevice() != paNoDevice; }

bool PortAudioDevice::hasPlayback() { return initialised() && Pa_GetDefaultOutputDevice() != paNoDevice; }

std::unique_ptr<WaveIn> PortAudioDevice::openIn(int sampleRate, WaveIn::DoneNotice notice) {
    if (!initialised()) return nullptr;
    auto in = std::make_unique<PaWaveIn>(sampleRate, std::move(notice));
    // On a failed open, the half-made object is destroyed here and null is returned.
    if (!in->opened()) return nullptr;
    return in;
}

std::unique_ptr<WaveOut> PortAudioDevice::openOut(int sampleRate) {
    if (!initialised()) return nullptr;
    auto out = std::make_unique<PaWaveOut>(sampleRate);
    if (!out->opened()) return nullptr;
    return out;
}

}  // namespace lexaro::sound
