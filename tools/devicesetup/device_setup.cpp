#include "tools/devicesetup/device_setup.h"

#include "app/settings/installed_languages.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace lexaro::devicesetup {

using namespace lexaro::platform;

bool registerSpeechEngine(const std::filesystem::path& programDir) {
    auto key = RegKey::create(Hive::LocalMachine, R"(SOFTWARE\Talvenor\SpeechEngine)");
    return key && key->setString("Path", (programDir / "voxeng").u16string());
}

void seedShellKeys() {
    // A handheld ships with its four application buttons and the Record
    // button registered to programs of its own.
    struct Button {
        const char* subkey;
        const char16_t* name;
        const char16_t* program;
    };
    static const Button kButtons[] = {
        {"40C1", u"Button 1", u"\"\\Windows\\Calendar.lnk\""},
        {"40C2", u"Button 2", u"\"\\Windows\\Contacts.lnk\""},
        {"40C3", u"Button 3", u"\"\\Windows\\Inbox.lnk\""},
        {"40C4", u"Button 4", u"\"\\Windows\\Tasks.lnk\""},
        {"40C5", u"Record", u"\"\\Windows\\Voice Recorder.lnk\""},
    };
    const std::string base = R"(Software\Microsoft\Shell\Keys)";
    for (const auto& b : kButtons) {
        // Taken over by the engine (renamed with a tilde) counts as present.
        if (RegKey::open(Hive::LocalMachine, base + "\\" + b.subkey) ||
            RegKey::open(Hive::LocalMachine, base + "\\~" + b.subkey))
            continue;
        auto key = RegKey::create(Hive::LocalMachine, base + "\\" + b.subkey);
        if (!key) continue;
        key->setString("", b.program);
        key->setString("Name", b.name);
    }
}

bool setUpDevice(const std::filesystem::path& programDir) {
    // Without the engine's path nothing on the device can speak or listen,
    // so that one write decides whether the device is ready.
    if (!registerSpeechEngine(programDir)) return false;
    seedShellKeys();
    settings::registerLanguagePacksIn(programDir);
    return true;
}

}  // namespace lexaro::devicesetup
