// The playback volume: percent to the device's wave-out volume and back,
// and the preparation of a translation's playback.
#include <gtest/gtest.h>

#include "app/settings/sound_volume.h"
#include "platform/wave_volume.h"

namespace lexaro::test {
namespace {

using namespace settings;

// The percent is clamped to 0 to 100 and scaled by 655.35 with truncation, so 50 gives 32767 and
// 250 gives 65535. It replaces only the low 16 bits; the high half, 0xABCD here, is kept.
TEST(SoundVolume, PercentGoesIntoTheLowSixteenBits) {
    platform::setWaveOutVolume(0xABCD0000);
    setDeviceVolume(50);
    EXPECT_EQ(platform::waveOutVolume(), 0xABCD0000u | 32767u);  // 50 x 655.35, truncated
    setDeviceVolume(100);
    EXPECT_EQ(platform::waveOutVolume() & 0xFFFF, 65535u);
    setDeviceVolume(250);
    EXPECT_EQ(platform::waveOutVolume() & 0xFFFF, 65535u);
    setDeviceVolume(-3);
    EXPECT_EQ(platform::waveOutVolume() & 0xFFFF, 0u);
}

TEST(SoundVolume, ReadBackInPercent) {
    struct Case {
        uint32_t wave;
        int32_t percent;
    };
    // Only the low 16 bits are read (0xFFFF0000 gives 0), then value * 100 / 65535 is truncated.
    // So 32767 gives 49, 32768 gives 50, 655 gives 0 and 656 gives 1.
    const Case cases[] = {{0, 0}, {65535, 100}, {32767, 49}, {32768, 50}, {0xFFFF0000, 0}, {655, 0}, {656, 1}};
    for (const Case& c : cases) {
        platform::setWaveOutVolume(c.wave);
        EXPECT_EQ(deviceVolume(), c.percent) << c.wave;
    }
}

// A percent of 100 or less plays Normal at the scaled level, 40 giving 26214; above 100 plays Loud
// at 65535. restorePlayback puts back the exact raw value read before, not one rebuilt from the
// percent.
TEST(SoundVolume, NormalAndLoudPlayback) {
    platform::setWaveOutVolume(0x00001234);
    PreparedPlayback normal = preparePlayback(40);
    EXPECT_EQ(normal.mode, PlayMode::Normal);
    EXPECT_EQ(normal.savedVolume, 0x1234 * 100 / 65535);
    EXPECT_EQ(platform::waveOutVolume(), 26214u);  // 40 x 655.35
    restorePlayback(normal);
    EXPECT_EQ(platform::waveOutVolume(), 0x1234u);  // exactly as before

    PreparedPlayback loud = preparePlayback(200);
    EXPECT_EQ(loud.mode, PlayMode::Loud);
    EXPECT_EQ(platform::waveOutVolume(), 65535u);
    EXPECT_EQ(playModeOf(100), PlayMode::Normal);
    EXPECT_EQ(playModeOf(101), PlayMode::Loud);
}

}  // namespace
}  // namespace lexaro::test
