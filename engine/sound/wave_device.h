#pragma once
// A small waveform-audio interface in the handheld's manner: a device is
// opened for capture or playback at one rate (mono, 16-bit), buffers are
// lent to it through headers, and a header's done flag tells when the
// device has filled or played it. Capture may also report each completed
// header through a notice, called on the device's own thread.
//
// Headers belong to the caller; the device only fills or plays the ones
// queued to it, in queue order, until it gives them back done.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace lexaro::sound {

// Results of opening a device and preparing its headers.
constexpr int kWaveOk = 0;
constexpr int kWaveNoDevice = -1;
constexpr int kWaveBusy = -2;
constexpr int kWavePrepareFailed = -3;

struct WaveHeader {
    int16_t* data = nullptr;
    size_t capacity = 0;  // samples the buffer holds
    size_t length = 0;    // playback: samples to play
    // Capture: samples filled so far. Written by the device while the
    // header is queued; read by the owner once it is done.
    std::atomic<size_t> recorded{0};
    std::atomic<bool> done{false};
    bool prepared = false;
    uint32_t user = 0;  // the owner's tag, passed back in notices
};

class WaveIn {
public:
    using DoneNotice = std::function<void(WaveHeader&)>;
    virtual ~WaveIn() = default;  // resets and closes

    virtual bool prepare(WaveHeader& header) = 0;
    virtual void unprepare(WaveHeader& header) = 0;
    // Queues a prepared header to be filled from its start; false (and
    // nothing queued) for an unprepared one.
    virtual bool add(WaveHeader& header) = 0;
    virtual void start() = 0;
    // Pauses; the header being filled stays queued.
    virtual void stop() = 0;
    // Stops and gives every queued header back, done, with what it holds.
    virtual void reset() = 0;
};

class WaveOut {
public:
    virtual ~WaveOut() = default;  // resets and closes

    virtual bool prepare(WaveHeader& header) = 0;
    virtual void unprepare(WaveHeader& header) = 0;
    // Queues `length` samples of a prepared header for playing; it is done
    // once played.
    virtual bool write(WaveHeader& header) = 0;
    // Stops at once and gives every queued header back, done.
    virtual void reset() = 0;
};

// The sound hardware: the device a program opens by default.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual bool hasCapture() = 0;
    virtual bool hasPlayback() = 0;
    // nullptr when the device cannot be opened now (in use, or failing).
    // `notice` may be empty: no notices, only done flags.
    virtual std::unique_ptr<WaveIn> openIn(int sampleRate, WaveIn::DoneNotice notice) = 0;
    virtual std::unique_ptr<WaveOut> openOut(int sampleRate) = 0;
};

// How opening is retried: the handheld's sound driver could be held by
// another program for a moment, so an open is tried up to five times,
// two seconds apart.
struct OpenRetry {
    int attempts = 5;
    std::chrono::milliseconds delay{2000};
    // The wait between attempts; tests replace it.
    std::function<void(std::chrono::milliseconds)> sleep;
};

// Open the default capture or playback device with retries. `result`
// receives kWaveOk, kWaveNoDevice (none exists) or kWaveBusy (every
// attempt failed).
std::unique_ptr<WaveIn> openCapture(SoundDevice& device, int sampleRate, WaveIn::DoneNotice notice,
                                    const OpenRetry& retry, int* result);
std::unique_ptr<WaveOut> openPlayback(SoundDevice& device, int sampleRate, const OpenRetry& retry, int* result);

}  // namespace lexaro::sound
