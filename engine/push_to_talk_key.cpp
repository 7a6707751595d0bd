/*
 * Reads the configured push-to-talk key and moves its shell subkey between the shell's name and
 * the engine's "~" name by one registry rename, then broadcasts the settings change so the shell
 * rereads its keys.
 */
#include "engine/push_to_talk_key.h"

#include <cstdio>

#include "enginelink/hypo_protocol.h"
#include "platform/registry.h"
#include "platform/window_system.h"

namespace lexaro::engine {

using namespace lexaro::platform;

namespace {

constexpr uint32_t kShellKeysChanged = 228;

// take=true renames the plain name to the "~" name; false renames it back.
void renameShellKey(uint8_t key, bool take) {
    std::string base = kShellKeysPath;
    // The rename is one atomic step: on any failure the keys stay as they were.
    renameKey(Hive::LocalMachine, base + "\\" + shellKeyName(key, !take), base + "\\" + shellKeyName(key, take));
    broadcastMessage(WM_SETTINGCHANGE, kShellKeysChanged, 0);
}

}  // namespace

std::string shellKeyName(uint8_t key, bool taken) {
    char buf[16];
    // %x has no padding; the largest name, "~40ff", fits the buffer.
    std::snprintf(buf, sizeof buf, "%s40%x", taken ? "~" : "", static_cast<unsigned>(key));
    return buf;
}

uint8_t readPushToTalkKey() {
    auto key = RegKey::open(Hive::LocalMachine, enginelink::kEngineRegistryKey);
    if (!key) return kDefaultPushToTalkKey;
    auto value = key->getDword("Hotkey");
    // Only the low byte counts: a stored 0x1C5 gives key 0xC5.
    return value ? static_cast<uint8_t>(*value & 0xFF) : kDefaultPushToTalkKey;
}

void takeKeyFromShell(uint8_t key) { renameShellKey(key, true); }
void giveKeyToShell(uint8_t key) { renameShellKey(key, false); }

}  // namespace lexaro::engine
