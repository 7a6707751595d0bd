/*
 * Tests how a push-to-talk key code maps to the shell's registry subkeys under kShellKeysPath. A
 * subkey is named "40" plus the key code in lowercase hex, and a "~" prefix marks a key the engine
 * has taken. Taking renames the subkey to its tilde form and keeps its values, and giving back
 * reverses that. A key with no subkey leaves the tree as it was. The key code comes from the
 * engine's "Hotkey" value, or 0xC5 when that value is absent.
 */
#include <gtest/gtest.h>

#include "engine/push_to_talk_key.h"
#include "enginelink/hypo_protocol.h"
#include "platform/registry.h"

using namespace lexaro::engine;
using namespace lexaro::platform;

// Names are not zero-padded, so 0x0A gives "40a" rather than "400a", and the tilde form only adds
// the prefix.
TEST(PushToTalkKey, ShellKeyNamesUseLowercaseHexWithoutPadding) {
    EXPECT_EQ(shellKeyName(0xC5, false), "40c5");
    EXPECT_EQ(shellKeyName(0xC5, true), "~40c5");
    EXPECT_EQ(shellKeyName(0x0A, false), "40a");
    EXPECT_EQ(shellKeyName(0x0A, true), "~40a");
}

// Only the low byte of "Hotkey" is used: 0x1C1 becomes 0xC1.
TEST(PushToTalkKey, TheKeyComesFromTheRegistryOrDefaults) {
    EXPECT_EQ(readPushToTalkKey(), 0xC5);
    RegKey::create(Hive::LocalMachine, lexaro::enginelink::kEngineRegistryKey)->setDword("Hotkey", 0x1C1);
    EXPECT_EQ(readPushToTalkKey(), 0xC1);  // the low byte
}

// The subkey is created as "40C5" but looked for as "40c5" afterwards, so these checks need
// registry names to match regardless of case.
TEST(PushToTalkKey, TakingAndGivingBackRenamesTheShellsSubkeyWithItsValues) {
    auto key = RegKey::create(Hive::LocalMachine, std::string(kShellKeysPath) + "\\40C5");
    key->setString("", u"\"\\Windows\\Voice Recorder.lnk\"");
    key->setString("Name", u"Record");
    takeKeyFromShell(0xC5);
    EXPECT_FALSE(RegKey::open(Hive::LocalMachine, std::string(kShellKeysPath) + "\\40c5"));
    auto taken = RegKey::open(Hive::LocalMachine, std::string(kShellKeysPath) + "\\~40c5");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->getString("Name"), u"Record");
    giveKeyToShell(0xC5);
    auto back = RegKey::open(Hive::LocalMachine, std::string(kShellKeysPath) + "\\40c5");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getString(""), u"\"\\Windows\\Voice Recorder.lnk\"");
    EXPECT_FALSE(RegKey::open(Hive::LocalMachine, std::string(kShellKeysPath) + "\\~40c5"));
}

// Only "40c1" exists, so taking and giving back 0x0A ("40a") must neither touch it nor leave a new
// subkey behind.
TEST(PushToTalkKey, AKeyTheShellDoesNotKnowChangesNothing) {
    RegKey::create(Hive::LocalMachine, std::string(kShellKeysPath) + "\\40c1");
    takeKeyFromShell(0x0A);
    giveKeyToShell(0x0A);
    EXPECT_EQ(RegKey::open(Hive::LocalMachine, kShellKeysPath)->subkeys(), std::vector<std::string>{"40c1"});
}
