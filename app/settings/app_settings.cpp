/*
 * Implements the settings record's start-up, reading and writing against the settings key under
 * HKEY_LOCAL_MACHINE, plus the default file paths and the choice of a first destination language.
 * startUp rebuilds the button slots from the shell key registrations and the stored user keys,
 * sets the push-to-talk default and the default assignments, and then tries readAll. Only when a
 * value is missing are the defaults applied, a destination picked if none is set, and everything
 * written back. readAll and writeAll carry on past a failure so that every other value is still
 * taken or written, and only the combined result reports it.
 */
#include "app/settings/app_settings.h"

#include <optional>

#include "app/settings/installed_languages.h"
#include "app/settings/settings_values.h"
#include "app/settings/shell_keys.h"
#include "phrasebook/data/language_data.h"
#include "platform/device.h"
#include "platform/device_root.h"
#include "platform/registry.h"

namespace lexaro::settings {

using platform::Hive;
using platform::RegKey;

namespace {

// Either side being 800 pixels counts, so the screen is detected in both orientations; for example
// 480x800 gives true, and any other size gives the low-resolution skin.
bool highResolutionScreen() {
    platform::ScreenConfig screen = platform::screenConfig();
    return screen.width == 800 || screen.height == 800;
}

// The reader's value is cast to the field's type. A missing value leaves the field as it was and
// clears `complete`, so later reads still happen.
template <typename Field, typename Reader>
void take(bool& complete, Field& field, Reader&& read) {
    if (auto value = read()) field = static_cast<Field>(*value);
    else complete = false;
}

bool samePack(std::u16string_view a, std::u16string_view b) {
    // An empty path never matches, so an empty source skips no pack.
    if (a.empty() || b.empty()) return false;
    return platform::mapPath(a).lexically_normal() == platform::mapPath(b).lexically_normal();
}

}  // namespace

std::u16string defaultSourceLanguageFile() { return (platform::programDir() / "English.ld").u16string(); }

std::u16string defaultSkinFile() {
    return (platform::programDir() / (highResolutionScreen() ? "LX_skin1_L.jpg" : "LX_skin1.bmp")).u16string();
}

// The map is walked in key order. The first pack that is neither the source nor a special-script
// language is returned at once. The first special-script pack is only kept as a fallback, returned
// when no other kind turns up. An empty result means every pack was the source.
std::u16string chooseFirstDestination(const std::map<std::u16string, std::u16string>& installed,
                                      std::u16string_view source) {
    std::u16string fallback;
    for (const auto& [name, path] : installed) {
        if (samePack(path, source)) continue;
        if (!phrasebook::isSpecialScriptLanguage(name)) return path;
        if (fallback.empty()) fallback = path;
    }
    return fallback;
}

void AppSettings::applyDefaults(bool withFileFields) {
    if (withFileFields) {
        LangSrc = defaultSourceLanguageFile();
        LX_Skin = defaultSkinFile();
    }
    FontSize = kDefaultFontSize;
    IsFontBold = false;
    IsFontItalic = false;
    FontSizeHTML = kDefaultHtmlFontSize;
    SoundLevel = kDefaultSoundLevel;
    FullScreen = kDefaultFullScreen;
    UILangFile.clear();
    buttons.setDefaults();
    // `loaded` becomes true even though LangDst may still be empty.
    loaded = true;
}

bool AppSettings::readAll() {
    auto key = RegKey::open(Hive::LocalMachine, kSettingsKey);
    // An unopenable key changes no field and leaves `loaded` as it was.
    if (!key) return false;
    // readActions applies nothing unless all fourteen action values are present, but the fields
    // below are taken one by one. A partial read therefore leaves a mix of stored and earlier
    // values.
    bool complete = buttons.readActions(*key);
    // The inner readers capture `key` by reference. They are safe only because take calls them at
    // once, inside this function.
    auto text = [&](const char* name) { return [&key, name] { return readSettingText(*key, name); }; };
    auto number = [&](const char* name) { return [&key, name] { return readSettingNumber(*key, name); }; };
    take(complete, LangSrc, text("LangSrc"));
    take(complete, LangDst, text("LangDst"));
    take(complete, LX_Skin, text("LX_Skin"));
    take(complete, FontSize, number("FontSize"));
    // Any nonzero stored number reads as true.
    if (auto bold = readSettingNumber(*key, "IsFontBold")) IsFontBold = *bold != 0;
    else complete = false;
    if (auto italic = readSettingNumber(*key, "IsFontItalic")) IsFontItalic = *italic != 0;
    else complete = false;
    take(complete, FontSizeHTML, number("FontSizeHTML"));
    take(complete, SoundLevel, number("SoundLevel"));
    take(complete, FullScreen, number("FullScreen"));
    take(complete, UILangFile, text("UILangFile"));
    if (complete) loaded = true;
    return complete;
}

bool AppSettings::writeAll() const {
    auto key = RegKey::create(Hive::LocalMachine, kSettingsKey);
    if (!key) return false;
    // Each later write puts its call before `&& ok`, so it is still attempted after an earlier
    // failure.
    bool ok = writeSettingText(*key, "LangSrc", LangSrc);
    ok = writeSettingText(*key, "LangDst", LangDst) && ok;
    ok = writeSettingText(*key, "LX_Skin", LX_Skin) && ok;
    ok = writeSettingNumber(*key, "FontSize", FontSize) && ok;
    ok = writeSettingNumber(*key, "IsFontBold", IsFontBold ? 1 : 0) && ok;
    ok = writeSettingNumber(*key, "IsFontItalic", IsFontItalic ? 1 : 0) && ok;
    ok = writeSettingNumber(*key, "FontSizeHTML", FontSizeHTML) && ok;
    ok = writeSettingNumber(*key, "SoundLevel", SoundLevel) && ok;
    ok = writeSettingNumber(*key, "FullScreen", FullScreen) && ok;
    ok = writeSettingText(*key, "UILangFile", UILangFile) && ok;
    ok = buttons.writeActions(*key) && ok;
    ok = buttons.writeUserKeys(*key) && ok;
    return ok;
}

bool AppSettings::startUp() {
    // Resetting to a fresh record gives the joystick slots and no assignments before the slots are
    // rebuilt.
    buttons = ButtonAssignments();
    {
        // The braces end this key's lifetime before readAll opens its own.
        auto key = RegKey::open(Hive::LocalMachine, kSettingsKey);
        buttons.buildSlots(readShellKeyRegistrations(), key ? &*key : nullptr);
    }
    // This must precede setDefaults, which looks up the slot of this key. It may also add a user
    // slot for it.
    buttons.setDefaultRecognitionKey(findRecognitionKey());
    buttons.setDefaults();
    if (readAll()) return true;
    // A partial read is mostly overwritten here: every field except LangDst, and the button
    // actions too via setDefaults, even when those were read in full. A LangDst that was read
    // survives; only an empty one is chosen afresh.
    applyDefaults(true);
    if (LangDst.empty()) LangDst = chooseFirstDestination(installedLanguages(), LangSrc);
    writeAll();
    return false;
}

UserKeyResult AppSettings::addUserKey(int32_t key, std::u16string name) {
    UserKeyResult result = buttons.addUserKey(key, std::move(name));
    // Only a newly added key is stored. An existing key or a full table writes nothing, and a
    // failed write is not reported.
    if (result.added)
        if (auto settings = RegKey::create(Hive::LocalMachine, kSettingsKey)) buttons.writeUserKeys(*settings);
    return result;
}

AppSettings& appSettings() {
    // Constructed on the first call and shared by every later caller.
    static AppSettings settings;
    return settings;
}

}  // namespace lexaro::settings
