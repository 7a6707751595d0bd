#pragma once
// Where the engine program is: HKEY_LOCAL_MACHINE
// "SOFTWARE\Talvenor\SpeechEngine", string value "Path", at most 256
// characters (a longer or non-string value counts as unreadable).

#include <filesystem>
#include <optional>

namespace lexaro::enginelink {

std::optional<std::filesystem::path> readEnginePath();

}  // namespace lexaro::enginelink
