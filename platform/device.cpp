/*
 * Reads and stores the emulated screen settings and derives the device identifier. Screen settings
 * come from the device registry key, and environment variables then override them. The identifier
 * hashes a machine id, or else a random 16-byte identity kept in that key, twice with different
 * seeds.
 */
#include "platform/device.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/registry.h"
#include "platform/text.h"

namespace lexaro::platform {

namespace {

constexpr const char* kDeviceKey = "System\\Device";

// 64-bit FNV-1a with a caller-chosen start value, so one identity yields two unrelated ids;
// bytesOf stores each lowest byte first.
uint64_t fnv1a64(const std::string& s, uint64_t seed) {
    uint64_t h = seed;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::vector<uint8_t> bytesOf(uint64_t v) {
    std::vector<uint8_t> out(8);
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
    return out;
}

}  // namespace

ScreenConfig screenConfig() {
    ScreenConfig c;
    if (auto key = RegKey::open(Hive::LocalMachine, kDeviceKey)) {
        // Values of 0, or of 10000 and above, are ignored and the default stays.
        if (auto w = key->getDword("ScreenWidth"); w && *w > 0 && *w < 10000) c.width = static_cast<int>(*w);
        if (auto h = key->getDword("ScreenHeight"); h && *h > 0 && *h < 10000) c.height = static_cast<int>(*h);
        if (auto p = key->getString("PlatformType"); p && !p->empty()) c.platform = *p;
    }
    if (const char* env = std::getenv("LEXARO_SCREEN"); env && *env) {
        int w = 0, h = 0;
        // Both numbers must parse and be positive, or the whole variable is ignored; "800x480"
        // gives 800 by 480.
        if (std::sscanf(env, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            c.width = w;
            c.height = h;
        }
    }
    if (const char* env = std::getenv("LEXARO_PLATFORM"); env && *env) c.platform = utf8ToUtf16(env);
    return c;
}

bool saveScreenConfig(const ScreenConfig& c) {
    auto key = RegKey::create(Hive::LocalMachine, kDeviceKey);
    // The writes stop at the first failure, so earlier values may already be stored when false
    // comes back.
    return key && key->setDword("ScreenWidth", static_cast<uint32_t>(c.width)) &&
           key->setDword("ScreenHeight", static_cast<uint32_t>(c.height)) &&
           key->setString("PlatformType", c.platform);
}

std::optional<DeviceIdentifier> deviceIdentifier() {
    std::string identity;
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        if (in && std::getline(in, identity) && !identity.empty()) break;
        identity.clear();
    }
    if (identity.empty()) {
        auto key = RegKey::create(Hive::LocalMachine, kDeviceKey);
        if (!key) return std::nullopt;
        auto stored = key->getBinary("Identity");
        // An identity of the wrong size is replaced, and the new one counts only once it is
        // written, so later calls return the same ids.
        if (!stored || stored->size() != 16) {
            std::random_device rd;
            std::vector<uint8_t> fresh(16);
            for (auto& b : fresh) b = static_cast<uint8_t>(rd());
            if (!key->setBinary("Identity", fresh)) return std::nullopt;
            stored = fresh;
        }
        identity.assign(stored->begin(), stored->end());
    }
    DeviceIdentifier id;
    id.presetId = bytesOf(fnv1a64(identity, 1469598103934665603ull));
    id.platformId = bytesOf(fnv1a64(identity, 0x9E3779B97F4A7C15ull));
    return id;
}

}  // namespace lexaro::platform
