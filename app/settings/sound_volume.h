#pragma once
// The playback volume. The setting "SoundLevel" is 0..100 percent for
// normal playback; anything above 100 (200 by default) means loud
// playback at full volume. The device volume is the low 16 bits of the
// device's wave-out volume, 0..65535 for 0..100 percent.

#include <cstdint>

namespace lexaro::settings {

// Sets the device volume to `percent` (held to 0..100) as percent x 655.35,
// truncated; the high 16 bits of the wave-out volume stay as they are.
void setDeviceVolume(int32_t percent);
// The device volume in percent, (low 16 bits x 100) / 65535.
int32_t deviceVolume();

enum class PlayMode : int { Normal = 1, Loud = 2 };

struct PreparedPlayback {
    int32_t savedVolume = 0;  // the device volume before, in percent
    // The exact wave-out volume before: restoring through the percent
    // scale would lose up to one percent on every playback.
    uint32_t savedWaveOutVolume = 0;
    PlayMode mode = PlayMode::Normal;
};

// Before a translation plays: saves the device volume, picks normal play
// for a level of 100 or less and loud play above it, and sets the device
// volume to the level (at most 100).
PreparedPlayback preparePlayback(int32_t soundLevel);
// When the playback has ended: the device volume as it was before.
void restorePlayback(const PreparedPlayback& prepared);
PlayMode playModeOf(int32_t soundLevel);

}  // namespace lexaro::settings
