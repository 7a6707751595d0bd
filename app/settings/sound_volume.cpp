/*
 * Maps percent to and from the low 16 bits of the wave-out volume, and brackets a playback with
 * preparePlayback and restorePlayback.
 */
#include "app/settings/sound_volume.h"

#include <algorithm>

#include "platform/wave_volume.h"

namespace lexaro::settings {

void setDeviceVolume(int32_t percent) {
    percent = std::clamp<int32_t>(percent, 0, 100);
    // Integer form of percent x 655.35, truncated (100 gives 65535).
    uint32_t level = static_cast<uint32_t>(percent) * 65535u / 100u;
    uint32_t current = platform::waveOutVolume();
    platform::setWaveOutVolume((current & 0xFFFF0000u) | level);
}

int32_t deviceVolume() {
    uint32_t level = platform::waveOutVolume() & 0xFFFFu;
    return std::clamp<int32_t>(static_cast<int32_t>(level * 100u / 65535u), 0, 100);
}

PlayMode playModeOf(int32_t soundLevel) { return soundLevel <= 100 ? PlayMode::Normal : PlayMode::Loud; }

PreparedPlayback preparePlayback(int32_t soundLevel) {
    PreparedPlayback prepared;
    prepared.savedWaveOutVolume = platform::waveOutVolume();
    prepared.savedVolume = deviceVolume();
    prepared.mode = playModeOf(soundLevel);
    // A level of 200 sets 100 percent with Loud; a negative level is held to 0 by setDeviceVolume.
    setDeviceVolume(std::min<int32_t>(soundLevel, 100));
    return prepared;
}

}  // namespace lexaro::settings

namespace lexaro::settings {

// Writes the saved 32-bit value whole, high half included.
void restorePlayback(const PreparedPlayback& prepared) { platform::setWaveOutVolume(prepared.savedWaveOutVolume); }

}  // namespace lexaro::settings
