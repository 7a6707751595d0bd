#pragma once
// In-memory registry tree and its text file format.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace lexaro::platform {

struct RegistryNode {
    std::string name;              // as first created
    std::vector<RegValue> values;  // in order of first write
    // keyed by the lower-cased name: enumeration in name order
    std::map<std::string, std::unique_ptr<RegistryNode>> children;

    RegistryNode* child(std::string_view name) const;
    RegistryNode* ensureChild(std::string_view name);
    RegValue* findValue(std::string_view name);
};

std::string lowerAscii(std::string_view s);
std::vector<std::string> splitKeyPath(std::string_view path);

// Text format:
//   ; comment lines
//   [SOFTWARE\Talvenor\Lexaro]          one section per key, parents first
//   "FontSize"="12"                     REG_SZ, escapes \\ \" \n \r \t \0 \uXXXX
//   "Path"=expand:"%x%\y"               REG_EXPAND_SZ
//   "Hotkey"=dword:000000c5             REG_DWORD
//   "Blob"=hex:00,ff                    REG_BINARY
//   "Other"=hex(7):61,00,00,00          any type as raw bytes
//   @="..."                             the default value
std::string serializeHive(const RegistryNode& root, std::string_view hiveName);

// Parses a hive file; nullopt with an explanation (line number and reason)
// when the text is damaged.
std::optional<std::unique_ptr<RegistryNode>> parseHive(std::string_view text, std::string* error);

}  // namespace lexaro::platform
