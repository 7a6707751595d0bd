/*
 * Stores the wave-out volume as a registry DWORD; reading falls back to full volume when the key
 * or the value is missing.
 */
#include "platform/wave_volume.h"

#include "platform/registry.h"

namespace lexaro::platform {

namespace {
constexpr const char* kDeviceKey = "System\\Device";
constexpr const char* kVolumeValue = "WaveOutVolume";
}  // namespace

bool setWaveOutVolume(uint32_t volume) {
    // create, not open, so the first write makes the key.
    auto key = RegKey::create(Hive::LocalMachine, kDeviceKey);
    return key && key->setDword(kVolumeValue, volume);
}

uint32_t waveOutVolume() {
    if (auto key = RegKey::open(Hive::LocalMachine, kDeviceKey)) {
        if (auto v = key->getDword(kVolumeValue)) return *v;
    }
    return kFullWaveOutVolume;
}

}  // namespace lexaro::platform
