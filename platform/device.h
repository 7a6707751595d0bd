#pragma once
// The emulated handheld's screen and identity.
//
// Screen size and platform type are device settings under
// HKEY_LOCAL_MACHINE "System\Device" (DWORD "ScreenWidth", "ScreenHeight";
// string "PlatformType", "PocketPC" or "Smartphone"); LEXARO_SCREEN=WxH and
// LEXARO_PLATFORM override them for one run. Default: a 240 x 320 PocketPC.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lexaro::platform {

struct ScreenConfig {
    int width = 240;
    int height = 320;
    std::u16string platform = u"PocketPC";
};

ScreenConfig screenConfig();
bool saveScreenConfig(const ScreenConfig& config);

// The device identifier as the hardware layer reports it: a preset part and
// a platform part. Stable for one machine (derived from its machine id, or a
// random identity kept in the device's registry when the machine has none).
struct DeviceIdentifier {
    std::vector<uint8_t> presetId;
    std::vector<uint8_t> platformId;
};
std::optional<DeviceIdentifier> deviceIdentifier();

}  // namespace lexaro::platform
