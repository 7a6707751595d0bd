/*
 * Reads the shell's hardware-key table under kShellKeysKey into registrations, taking a "~40xx"
 * subkey's code from its name and a plain subkey's code through shellKeyOfProgram;
 * findRecognitionKey tries the speech engine's "Hotkey", then these registrations, then
 * kDefaultRecognitionKey.
 */
#include "app/settings/shell_keys.h"

#include <optional>

#include "platform/registry.h"
#include "platform/text.h"

namespace lexaro::settings {

using platform::Hive;
using platform::RegKey;

namespace {

// The leading hexadecimal digits of `text` (as "%x" reads them), or 0.
int32_t hexPrefix(std::string_view text) {
    int64_t value = 0;
    size_t digits = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        value = value * 16 + d;
        // Past 0x7FFFFFFF the whole prefix gives 0, not a clipped value, so an overlong hex tail
        // reads as no key.
        if (value > 0x7FFFFFFF) return 0;
        ++digits;
    }
    // For "40C5" the tail "C5" gives 197; for "~40C5" the tail "0C5" gives 197 as well.
    return digits ? static_cast<int32_t>(value) : 0;
}

// A "~40xx" name fails this test, so only plain subkeys take part in program lookups.
bool isPlainKeySubkey(std::string_view name) { return name.size() > 2 && name.substr(0, 2) == "40"; }

// The code a subkey name stands for: "~40xx" and "40xx" both give 0xxx.
int32_t codeOfSubkeyName(std::string_view name) { return name.size() > 2 ? hexPrefix(name.substr(2)) : 0; }

std::u16string stringOr(const RegKey& key, std::string_view name) {
    auto text = key.getString(name);
    // A missing value gives an empty text; callers pass "" to read the subkey's default value.
    return text ? *text : std::u16string();
}

}  // namespace

std::u16string normaliseShellProgram(std::u16string_view program) {
    std::u16string text(program);
    std::u16string lower = platform::asciiLower(text);
    // The search runs on a lowered copy of equal length, so ".LNK" in any case is found and the
    // cut lands at the same place in the original, e.g. a quoted \Windows\Notes.LNK followed by -x
    // becomes \Windows\Notes.LNK.
    if (auto at = lower.find(u".lnk"); at != std::u16string::npos) text.resize(at + 4);
    std::erase(text, u'"');
    return text;
}

int32_t shellKeyOfProgram(std::u16string_view program) {
    std::u16string wanted = normaliseShellProgram(program);
    // An empty program matches nothing, so registrations without a default value never share a
    // key.
    if (wanted.empty()) return 0;
    auto keys = RegKey::open(Hive::LocalMachine, kShellKeysKey);
    if (!keys) return 0;
    for (const std::string& name : keys->subkeys()) {
        if (!isPlainKeySubkey(name)) continue;
        auto sub = keys->openSubkey(name);
        if (!sub) continue;
        if (platform::equalsIgnoreAsciiCase(normaliseShellProgram(stringOr(*sub, "")), wanted))
            return codeOfSubkeyName(name);
    }
    return 0;
}

std::vector<ShellKeyRegistration> readShellKeyRegistrations() {
    std::vector<ShellKeyRegistration> out;
    auto keys = RegKey::open(Hive::LocalMachine, kShellKeysKey);
    if (!keys) return out;
    for (const std::string& name : keys->subkeys()) {
        auto sub = keys->openSubkey(name);
        if (!sub) continue;
        ShellKeyRegistration r;
        r.subkey = name;
        r.name = stringOr(*sub, "Name");
        r.icon = stringOr(*sub, "Icon");
        r.resetCommand = stringOr(*sub, "ResetCmd");
        r.key = name.starts_with('~') ? codeOfSubkeyName(name) : shellKeyOfProgram(stringOr(*sub, ""));
        out.push_back(std::move(r));
    }
    return out;
}

int32_t findRecognitionKey() {
    if (auto engine = RegKey::open(Hive::LocalMachine, kSpeechEngineKey))
        // The engine keeps only the low byte; so do we, so both agree.
        if (auto hotkey = engine->getDword("Hotkey"); hotkey && (*hotkey & 0xFF) != 0)
            return static_cast<int32_t>(*hotkey & 0xFF);
    for (const ShellKeyRegistration& r : readShellKeyRegistrations()) {
        int32_t key = 0;
        // The icon is compared in lower case, the name with "Record" only as written; a
        // push-to-talk registration is never tested for "Record".
        if (platform::asciiLower(r.icon).find(u"presstalk.exe") != std::u16string::npos)
            key = shellKeyOfProgram(r.resetCommand);
        else if (r.name.find(u"Record") != std::u16string::npos)
            key = r.key;
        // A registration whose key cannot be told gives no push-to-talk key.
        if (key > 0) return key;
    }
    return kDefaultRecognitionKey;
}

}  // namespace lexaro::settings
