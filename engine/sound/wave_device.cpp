/*
 * Opens the default capture or playback device through one shared retry helper. A device that does
 * not exist fails at once with kWaveNoDevice and is never opened; otherwise the open is tried up
 * to retry.attempts times with a wait between tries, and if every try fails the result is
 * kWaveBusy.
 */
#include "engine/sound/wave_device.h"

#include <thread>

namespace lexaro::sound {

namespace {

template <typename Open>
auto openWithRetry(bool exists, const OpenRetry& retry, int* result, Open open) -> decltype(open()) {
    if (!exists) {
        if (result) *result = kWaveNoDevice;
        return nullptr;
    }
    // With the default five attempts there are five opens and four waits, since no wait follows
    // the last try; zero or fewer attempts make no open and report kWaveBusy.
    for (int attempt = 1; attempt <= retry.attempts; ++attempt) {
        if (auto device = open()) {
            if (result) *result = kWaveOk;
            return device;
        }
        if (attempt < retry.attempts) {
            // An empty sleep function falls back to a real thread sleep of retry.delay.
            if (retry.sleep)
                retry.sleep(retry.delay);
            else
                std::this_thread::sleep_for(retry.delay);
        }
    }
    if (result) *result = kWaveBusy;
    return nullptr;
}

}  // namespace

std::unique_ptr<WaveIn> openCapture(SoundDevice& device, int sampleRate, WaveIn::DoneNotice notice,
                                    const OpenRetry& retry, int* result) {
    return openWithRetry(device.hasCapture(), retry, result,
                         [&] { return device.openIn(sampleRate, notice); });
}

std::unique_ptr<WaveOut> openPlayback(SoundDevice& device, int sampleRate, const OpenRetry& retry, int* result) {
    return openWithRetry(device.hasPlayback(), retry, result, [&] { return device.openOut(sampleRate); });
}

}  // namespace lexaro::sound
