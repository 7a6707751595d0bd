#pragma once
// The device-wide wave-out volume, shared by every program of the device:
// what one program sets, the engine's playback applies.
//
// The value has the handheld's layout: the volume 0..0xFFFF in the low 16
// bits (the high 16 bits, a second channel on stereo hardware, are kept as
// given but unused by our mono playback). It lives in the registry, DWORD
// "WaveOutVolume" under HKEY_LOCAL_MACHINE "System\Device", so it survives a
// restart like the handheld's own setting; unset means full volume.

#include <cstdint>

namespace lexaro::platform {

constexpr uint32_t kFullWaveOutVolume = 0xFFFFFFFF;

// False when the device registry cannot be written.
bool setWaveOutVolume(uint32_t volume);
uint32_t waveOutVolume();

}  // namespace lexaro::platform
