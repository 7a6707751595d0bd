#pragma once
// Which sound device the engine uses, from its registry key
// HKEY_LOCAL_MACHINE "SOFTWARE\Talvenor\SpeechEngine":
//   "SoundDevice"          string  "file" for the file device; anything else
//                                  (or nothing) for the sound hardware
//   "SoundCaptureFile"     string  the file device's microphone: a 16-bit WAV
//                                  file or a FIFO carrying one
//   "SoundPlaybackFolder"  string  where the file device writes played sound
//   "SoundPace"            DWORD   the file device's speed in percent of real
//                                  time (100 when missing; 0 = no waiting)
// Paths may be real paths or the handheld's ("\My Documents\say.wav").

#include <memory>
#include <optional>

#include "engine/sound/file_sound_device.h"
#include "engine/sound/wave_device.h"

namespace lexaro::sound {

inline constexpr const char* kSoundDeviceValue = "SoundDevice";
inline constexpr const char* kCaptureFileValue = "SoundCaptureFile";
inline constexpr const char* kPlaybackFolderValue = "SoundPlaybackFolder";
inline constexpr const char* kPaceValue = "SoundPace";

// The file device's settings when the registry selects it.
std::optional<FileDeviceSettings> configuredFileDevice();
// Stores settings that select the file device (the device setup and tests).
bool selectFileDevice(const FileDeviceSettings& settings);

std::unique_ptr<SoundDevice> openConfiguredSoundDevice();

}  // namespace lexaro::sound
