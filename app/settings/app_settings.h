#pragma once
// The user settings of the main program: the language pair, skin, phrase
// font, HTML font size, sound level, full-screen choice, interface
// language, and the button assignments. One record for the whole run, read
// from HKEY_LOCAL_MACHINE "SOFTWARE\Talvenor\Lexaro" at start-up and
// written back whenever a setting changes and at shutdown. Fields are named
// after their registry values; every value is stored as a string.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "app/settings/button_assignments.h"
#include "app/settings/sound_volume.h"

namespace lexaro::settings {

constexpr int32_t kDefaultFontSize = 12;
constexpr int32_t kDefaultHtmlFontSize = 1;
constexpr int32_t kDefaultSoundLevel = 200;
constexpr int32_t kDefaultFullScreen = 1;

class AppSettings {
public:
    std::u16string LangSrc;     // full path of the source ".ld" file
    std::u16string LangDst;     // full path of the destination ".ld" file
    std::u16string LX_Skin;     // full path of the skin picture
    int32_t FontSize = kDefaultFontSize;  // phrase font, points
    bool IsFontBold = false;
    bool IsFontItalic = false;
    int32_t FontSizeHTML = kDefaultHtmlFontSize;  // index 0..4
    int32_t SoundLevel = kDefaultSoundLevel;      // 0..100 percent; above 100 loud
    int32_t FullScreen = kDefaultFullScreen;      // 0 or 1
    std::u16string UILangFile;  // file name in the program folder; empty = built-in
    bool loaded = false;        // read or defaulted
    ButtonAssignments buttons;

    // Start-up: builds the button slots and their defaults, reads the
    // assignments and the other values. When anything is missing or
    // unreadable, every default (file fields included) is applied, a first
    // destination language is chosen if none is set, and everything is
    // written back. Returns whether every value was present.
    bool startUp();

    // Reads every value (the buttons included); present values are taken.
    // True only when all were present and readable.
    bool readAll();
    // Writes every value, then the button assignments and user keys. The
    // key is opened for writing or created; false when neither works.
    bool writeAll() const;

    // The defaults; with the file fields also the source language, skin
    // and interface language. The destination language is never touched.
    void applyDefaults(bool withFileFields);

    // The button dialog's operations. Adding a user key stores the user
    // keys at once.
    AssignResult assignButton(int32_t key, int action) { return buttons.assign(key, action); }
    UserKeyResult addUserKey(int32_t key, std::u16string name);
    void setDefaultButtons() { buttons.setDefaults(); }

    // Playback volume for a translation, from SoundLevel.
    PreparedPlayback preparePlayback() const { return settings::preparePlayback(SoundLevel); }

    bool operator==(const AppSettings&) const = default;
};

// The default source language and skin paths in the program folder.
std::u16string defaultSourceLanguageFile();
std::u16string defaultSkinFile();

// The destination a new user starts with: the first installed pack (in
// name order) other than the source whose script the device draws itself,
// else the first other pack with a bitmap-font script, else none.
std::u16string chooseFirstDestination(const std::map<std::u16string, std::u16string>& installed,
                                      std::u16string_view source);

// The settings record of this process.
AppSettings& appSettings();

}  // namespace lexaro::settings
