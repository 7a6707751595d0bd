/*
 * Chooses between the file sound device and the sound hardware from the engine's registry key,
 * reading the file device's settings when the device name matches, and writing them when setup
 * selects it.
 */
#include "engine/sound/sound_device_config.h"

#include <algorithm>
#include <cctype>

#include "engine/sound/portaudio_device.h"
#include "platform/device_root.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace lexaro::sound {

namespace {

constexpr const char* kEngineKey = R"(SOFTWARE\Talvenor\SpeechEngine)";
constexpr int kMaxPacePercent = 100000;

std::filesystem::path pathValue(const platform::RegKey& key, const char* name) {
    auto text = key.getString(name);
    // A missing or empty value gives an empty path; any other goes through mapPath, so
    // handheld-style paths are accepted.
    if (!text || text->empty()) return {};
    return platform::mapPath(std::u16string_view(*text));
}

}  // namespace

std::optional<FileDeviceSettings> configuredFileDevice() {
    auto key = platform::RegKey::open(platform::Hive::LocalMachine, kEngineKey);
    if (!key) return std::nullopt;
    auto device = key->getString(kSoundDeviceValue);
    if (!device) return std::nullopt;
    std::string name = platform::utf16ToUtf8(*device);
    // Lower-cased byte by byte, so "File" or "FILE" also selects the file device.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name != "file") return std::nullopt;
    FileDeviceSettings settings;
    settings.captureFile = pathValue(*key, kCaptureFileValue);
    settings.playbackFolder = pathValue(*key, kPlaybackFolderValue);
    // A missing pace keeps the settings' default; larger values are clamped to 100000 percent.
    if (auto pace = key->getDword(kPaceValue)) settings.pacePercent = int(std::min<uint32_t>(*pace, kMaxPacePercent));
    return settings;
}

bool selectFileDevice(const FileDeviceSettings& settings) {
    auto key = platform::RegKey::create(platform::Hive::LocalMachine, kEngineKey);
    // Each write runs only if the one before succeeded, so a failure can leave some values stored
    // and returns false; a negative pace is stored as 0.
    return key && key->setString(kSoundDeviceValue, u"file") &&
           key->setString(kCaptureFileValue, platform::utf8ToUtf16(settings.captureFile.string())) &&
           key->setString(kPlaybackFolderValue, platform::utf8ToUtf16(settings.playbackFolder.string())) &&
           key->setDword(kPaceValue, uint32_t(std::max(0, settings.pacePercent)));
}

std::unique_ptr<SoundDevice> openConfiguredSoundDevice() {
    if (auto file = configuredFileDevice()) return std::make_unique<FileSoundDevice>(*file);
    return std::make_unique<PortAudioDevice>();
}

}  // namespace lexaro::sound
