#pragma once
// A sound device made of files, for machines without sound hardware and for
// tests. The microphone is a WAV file or a FIFO carrying WAV, heard from
// its start each time the capture opens, at the capture's own pace (or
// faster), and silence after its end. The loudspeaker writes one WAV file
// per playback into a folder. One capture and one playback may be open at a
// time; a second open finds the device busy, as on the handheld.

#include <filesystem>
#include <memory>

#include "engine/sound/wave_device.h"

namespace lexaro::sound {

struct FileDeviceSettings {
    std::filesystem::path captureFile;     // empty: a microphone that hears silence
    std::filesystem::path playbackFolder;  // empty: played sound is not kept
    // Speed in percent of real time: 100 plays and records in real time,
    // 400 four times faster; 0 as fast as the engine takes the sound.
    int pacePercent = 100;
};

class FileSoundDevice : public SoundDevice {
public:
    explicit FileSoundDevice(FileDeviceSettings settings);
    ~FileSoundDevice() override;

    // The capture exists unless a capture file is named and missing.
    bool hasCapture() override;
    bool hasPlayback() override { return true; }
    std::unique_ptr<WaveIn> openIn(int sampleRate, WaveIn::DoneNotice notice) override;
    std::unique_ptr<WaveOut> openOut(int sampleRate) override;

    const FileDeviceSettings& settings() const { return settings_; }

    struct Shared;

private:
    FileDeviceSettings settings_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace lexaro::sound
