#pragma once
// The machine's own sound hardware through PortAudio: the default input and
// output devices, mono 16-bit at the rate asked for.

#include <memory>

#include "engine/sound/wave_device.h"

namespace lexaro::sound {

class PortAudioDevice : public SoundDevice {
public:
    PortAudioDevice();
    ~PortAudioDevice() override;
    PortAudioDevice(const PortAudioDevice&) = delete;
    PortAudioDevice& operator=(const PortAudioDevice&) = delete;

    // False when PortAudio could not start (then there is no device at all).
    bool initialised();

    bool hasCapture() override;
    bool hasPlayback() override;
    std::unique_ptr<WaveIn> openIn(int sampleRate, WaveIn::DoneNotice notice) override;
    std::unique_ptr<WaveOut> openOut(int sampleRate) override;

private:
    // PortAudio starts on first use: probing the sound systems is slow and
    // talkative, and an engine that is never asked for sound needs none.
    enum class State { NotStarted, Running, Failed };
    State state_ = State::NotStarted;
};

}  // namespace lexaro::sound
