#pragma once
// The device's registry: the HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER hives,
// each kept as a human-readable text file in the device root
// (registry/HKLM.reg, registry/HKCU.reg). Key and value names are matched
// without regard to ASCII case. Subkeys enumerate in name order, values in
// the order they were first written.
//
// Several programs of the device share the hives: every operation takes the
// hive's lock, rereads the file when another process changed it, and writes
// changes by atomic replacement, so no update is lost and no reader ever
// sees half a file. A hive file that cannot be parsed is moved aside
// (HKLM.reg.damaged-<time>), reported, and replaced by an empty hive.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexaro::platform {

enum class Hive { LocalMachine, CurrentUser };

enum RegType : uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegMultiSz = 7,
};

struct RegValue {
    std::string name;  // empty = the key's default value
    uint32_t type = kRegNone;
    std::vector<uint8_t> data;
    bool operator==(const RegValue&) const = default;
};

// A key handle: the hive and the key's path ("SOFTWARE\Talvenor\Lexaro").
// Operations on a key that has since been deleted fail.
class RegKey {
public:
    static std::optional<RegKey> open(Hive hive, std::string_view path);
    // Opens the key, creating it and any missing parents. A name holding a
    // line break is refused.
    static std::optional<RegKey> create(Hive hive, std::string_view path);

    Hive hive() const { return hive_; }
    const std::string& path() const { return path_; }
    bool exists() const;

    std::optional<RegValue> value(std::string_view name) const;
    // REG_SZ or REG_EXPAND_SZ data that is a zero-terminated UTF-16 text.
    std::optional<std::u16string> getString(std::string_view name) const;
    // REG_DWORD (or any 4-byte value) as a number.
    std::optional<uint32_t> getDword(std::string_view name) const;
    std::optional<std::vector<uint8_t>> getBinary(std::string_view name) const;

    bool setValue(std::string_view name, uint32_t type, std::vector<uint8_t> data);
    bool setString(std::string_view name, std::u16string_view text, uint32_t type = kRegSz);
    bool setDword(std::string_view name, uint32_t value);
    bool setBinary(std::string_view name, std::vector<uint8_t> data);
    bool deleteValue(std::string_view name);

    std::optional<std::string> subkeyAt(size_t index) const;
    std::vector<std::string> subkeys() const;
    std::optional<RegValue> valueAt(size_t index) const;
    std::vector<RegValue> values() const;

    std::optional<RegKey> openSubkey(std::string_view name) const;
    std::optional<RegKey> createSubkey(std::string_view name) const;
    // Deletes a subkey together with everything below it.
    bool deleteSubkey(std::string_view name);

private:
    RegKey(Hive hive, std::string path) : hive_(hive), path_(std::move(path)) {}
    Hive hive_;
    std::string path_;
};

// Renames a key with all its values and subkeys. Fails (changing nothing)
// when the source does not exist or the target does.
bool renameKey(Hive hive, std::string_view from, std::string_view to);

// Deletes a key and its subtree; false when it did not exist.
bool deleteKey(Hive hive, std::string_view path);

std::string hiveFileName(Hive hive);

}  // namespace lexaro::platform
