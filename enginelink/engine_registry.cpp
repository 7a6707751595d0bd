/*
 * Reads the engine's program path from the registry. It returns nothing when the key or value is
 * missing, empty or longer than 256 characters, and converts the value from UTF-16 to UTF-8.
 */
#include "enginelink/engine_registry.h"

#include "enginelink/hypo_protocol.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace lexaro::enginelink {

std::optional<std::filesystem::path> readEnginePath() {
    auto key = platform::RegKey::open(platform::Hive::LocalMachine, kEngineRegistryKey);
    if (!key) return std::nullopt;
    auto path = key->getString("Path");
    if (!path || path->empty() || path->size() > 256) return std::nullopt;
    return std::filesystem::path(platform::utf16ToUtf8(*path));
}

}  // namespace lexaro::enginelink
