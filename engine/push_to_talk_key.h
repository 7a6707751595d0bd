#pragma once
// The push-to-talk key and the shell: the shell keeps the program of each
// hardware key under HKEY_LOCAL_MACHINE "Software\Microsoft\Shell\Keys" in a
// subkey "40xx" (xx = the key code in lowercase hexadecimal). The engine
// takes its key over by renaming that subkey to "~40xx" and gives it back by
// renaming it again; the shell rereads its keys on WM_SETTINGCHANGE 228.

#include <cstdint>
#include <string>

namespace lexaro::engine {

inline constexpr uint8_t kDefaultPushToTalkKey = 0xC5;
inline constexpr const char* kShellKeysPath = R"(Software\Microsoft\Shell\Keys)";

// "40c5", "~40c5", "40a" for key 0x0A.
std::string shellKeyName(uint8_t key, bool taken);

// The "Hotkey" value of the engine's registry key (its low byte), or the
// default key.
uint8_t readPushToTalkKey();

void takeKeyFromShell(uint8_t key);
void giveKeyToShell(uint8_t key);

}  // namespace lexaro::engine
