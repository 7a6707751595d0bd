#pragma once
// The shell's hardware-key registrations (HKEY_LOCAL_MACHINE
// "Software\Microsoft\Shell\Keys"): one subkey per hardware button that the
// shell hands to a program. The subkey "40xx" (xx = the key code in
// hexadecimal) holds that button's program as its default value and the
// button's "Name"; a subkey renamed "~40xx" is a button taken over from the
// shell (the speech engine takes its push-to-talk key that way).
//
// The key of a plain subkey is the one the shell associates with its
// program. The shell's association is exactly this table: the key of a
// program is the one whose "40xx" subkey names that program. So the key of
// a plain subkey is found by looking up its program (default value cut
// after ".lnk", quotes removed, compared without regard to ASCII case) among
// the plain subkeys in enumeration order, and reading the code from the
// first match's name. A program that no "40xx" subkey names has no key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexaro::settings {

constexpr const char* kShellKeysKey = R"(Software\Microsoft\Shell\Keys)";
constexpr const char* kSpeechEngineKey = R"(SOFTWARE\Talvenor\SpeechEngine)";
// The handheld's Record button: the push-to-talk key when nothing else says.
constexpr int32_t kDefaultRecognitionKey = 197;

struct ShellKeyRegistration {
    std::string subkey;
    int32_t key = 0;  // 0 when no key could be told
    std::u16string name;
    std::u16string icon;
    std::u16string resetCommand;
};

// The registrations in enumeration order; empty when the key is missing.
std::vector<ShellKeyRegistration> readShellKeyRegistrations();

// A program as the shell names it: cut after ".lnk", quotes removed.
std::u16string normaliseShellProgram(std::u16string_view program);

// The key the shell associates with `program`, or 0.
int32_t shellKeyOfProgram(std::u16string_view program);

// The push-to-talk key when the settings are created: the low byte of the
// engine's "Hotkey" (the engine uses only that byte), else the key of the
// first registration of the companion push-to-talk program (its "Icon"
// names presstalk.exe; the key of the program in its "ResetCmd") or of a
// button whose "Name" holds "Record" that yields a key, else 197.
int32_t findRecognitionKey();

}  // namespace lexaro::settings
