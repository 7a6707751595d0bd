// The settings record: defaults written as strings, the reading rules, the
// "loaded" rule, the first destination, and the installed language list.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/settings/app_settings.h"
#include "app/settings/installed_languages.h"
#include "app/settings/settings_values.h"
#include "platform/device_root.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

using namespace settings;
using platform::Hive;
using platform::RegKey;
using platform::u16;

// Goes through create so the key exists even before the first start; tests use it to spoil or
// inspect stored values directly.
RegKey settingsKey() { return *RegKey::create(Hive::LocalMachine, kSettingsKey); }

// Gives nullopt when the settings key cannot be opened.
std::optional<std::u16string> stored(const char* name) {
    auto key = RegKey::open(Hive::LocalMachine, kSettingsKey);
    return key ? key->getString(name) : std::nullopt;
}

// Expects no settings key at the start: startUp reports false, yet loaded is true and every
// default has been written.
TEST(AppSettingsTest, FreshRegistryGetsTheDefaultsWrittenAsStrings) {
    AppSettings s;
    EXPECT_FALSE(s.startUp());
    EXPECT_TRUE(s.loaded);
    EXPECT_EQ(s.LangSrc, (platform::programDir() / "English.ld").u16string());
    EXPECT_EQ(s.LX_Skin, (platform::programDir() / "LX_skin1.bmp").u16string());
    EXPECT_EQ(s.FontSize, 12);
    EXPECT_FALSE(s.IsFontBold);
    EXPECT_FALSE(s.IsFontItalic);
    EXPECT_EQ(s.FontSizeHTML, 1);
    EXPECT_EQ(s.SoundLevel, 200);
    EXPECT_EQ(s.FullScreen, 1);
    EXPECT_EQ(s.UILangFile, u"");

    // Numbers are stored as decimal text and flags as "0" or "1"; LangSrc is stored as the full
    // path.
    EXPECT_EQ(stored("FontSize"), u"12");
    EXPECT_EQ(stored("SoundLevel"), u"200");
    EXPECT_EQ(stored("IsFontBold"), u"0");
    EXPECT_EQ(stored("FullScreen"), u"1");
    EXPECT_EQ(stored("FontSizeHTML"), u"1");
    EXPECT_EQ(stored("UILangFile"), u"");
    EXPECT_EQ(stored("LangSrc"), s.LangSrc);
    EXPECT_EQ(stored("Scroll_down"), u"40");
    // Every value in the key, not only the ones checked above, must be of string type.
    for (const auto& value : settingsKey().values()) EXPECT_EQ(value.type, platform::kRegSz) << value.name;

    // The next start finds everything.
    AppSettings again;
    // The second start finds a complete record and reads back exactly what was written.
    EXPECT_TRUE(again.startUp());
    EXPECT_EQ(again, s);
}

TEST(AppSettingsTest, HighResolutionScreenDefaultsToTheLargeSkin) {
    ::setenv("LEXARO_SCREEN", "480x800", 1);
    EXPECT_EQ(defaultSkinFile(), (platform::programDir() / "LX_skin1_L.jpg").u16string());
    ::unsetenv("LEXARO_SCREEN");
}

// Values that are present but badly formed are still read. "abc" gives 0, "  -7xyz" gives -7
// (leading blanks skipped, trailing junk ignored), "5" counts as true, and an overlong number
// saturates at 2147483647.
TEST(AppSettingsTest, StoredValuesAreReadWithTheirRules) {
    AppSettings first;
    first.startUp();
    RegKey key = settingsKey();
    key.setString("FontSize", u"abc");
    key.setString("SoundLevel", u"  -7xyz");
    key.setString("IsFontItalic", u"5");
    key.setString("FontSizeHTML", u"99999999999");
    key.setString("LangDst", u"/packs/German.ld");

    AppSettings s;
    EXPECT_TRUE(s.startUp());
    EXPECT_EQ(s.FontSize, 0);
    EXPECT_EQ(s.SoundLevel, -7);
    EXPECT_TRUE(s.IsFontItalic);
    EXPECT_EQ(s.FontSizeHTML, 2147483647);
    EXPECT_EQ(s.LangDst, u"/packs/German.ld");
    // Because no value was missing, startUp rewrites nothing and the bad text stays.
    EXPECT_EQ(stored("FontSize"), u"abc");  // nothing was missing: nothing rewritten
}

// Each way of spoiling one value makes startUp report false. The whole record then goes back to
// defaults, overriding the stored FontSize 20 and UILangFile, but the stored LangDst is kept and
// the defaults are written back.
TEST(AppSettingsTest, AnUnreadableValueDefaultsTheWholeRecordButNotTheDestination) {
    struct Case {
        const char* name;
        std::function<void(RegKey&)> spoil;
    };
    const Case cases[] = {
        {"missing", [](RegKey& k) { k.deleteValue("FullScreen"); }},
        {"a number stored as DWORD", [](RegKey& k) { k.setDword("FullScreen", 0); }},
        {"255 characters", [](RegKey& k) { k.setString("UILangFile", std::u16string(255, u'x')); }},
        {"not terminated", [](RegKey& k) { k.setValue("LX_Skin", platform::kRegSz, {'a', 0}); }},
        {"a missing button", [](RegKey& k) { k.deleteValue("Exit_program"); }},
    };
    for (const Case& c : cases) {
        AppSettings first;
        first.startUp();
        RegKey key = settingsKey();
        key.setString("FontSize", u"20");
        key.setString("LangDst", u"/packs/Spanish.ld");
        key.setString("UILangFile", u"LangFrench.txt");
        c.spoil(key);

        AppSettings s;
        EXPECT_FALSE(s.startUp()) << c.name;
        EXPECT_EQ(s.FontSize, 12) << c.name;
        EXPECT_EQ(s.UILangFile, u"") << c.name;
        EXPECT_EQ(s.LangDst, u"/packs/Spanish.ld") << c.name;
        EXPECT_EQ(stored("FontSize"), u"12") << c.name;
        EXPECT_EQ(stored("FullScreen"), u"1") << c.name;
        // The rewrite restores the deleted button value too.
        EXPECT_TRUE(RegKey::open(Hive::LocalMachine, kSettingsKey)->value("Exit_program")) << c.name;
    }
}

// writeAll returns false for an overlong LangDst and leaves the stored one alone, yet the other
// fields are still written: FontSize 24 is read back at the next start.
TEST(AppSettingsTest, ATextTooLongToReadBackIsRefusedAndTheStoredRecordSurvives) {
    AppSettings s;
    s.startUp();
    s.LangDst = u"/packs/German.ld";
    ASSERT_TRUE(s.writeAll());
    s.LangDst = u"/" + std::u16string(300, u'd') + u"/French.ld";
    s.FontSize = 24;
    EXPECT_FALSE(s.writeAll());
    EXPECT_EQ(stored("LangDst"), u"/packs/German.ld");

    // Had the long text been stored, it would read as missing and take
    // every other setting back to its default.
    AppSettings next;
    EXPECT_TRUE(next.startUp());
    EXPECT_EQ(next.FontSize, 24);
    EXPECT_EQ(next.LangDst, u"/packs/German.ld");
}

// applyDefaults(false) resets everything except LangSrc, LangDst and LX_Skin; UILangFile still
// goes back to "". Nothing reaches the registry until writeAll.
TEST(AppSettingsTest, DefaultsWithoutFileFieldsKeepThePaths) {
    AppSettings s;
    s.startUp();
    // Storing 28 first makes the later check show that applyDefaults itself writes nothing.
    s.FontSize = 28;
    ASSERT_TRUE(s.writeAll());
    s.LangSrc = u"/a/French.ld";
    s.LangDst = u"/a/German.ld";
    s.LX_Skin = u"/a/LX_skin2.bmp";
    s.UILangFile = u"LangGerman.txt";
    s.FontSize = 28;
    s.IsFontBold = true;
    s.SoundLevel = 40;
    s.FullScreen = 0;
    s.applyDefaults(false);
    EXPECT_EQ(s.LangSrc, u"/a/French.ld");
    EXPECT_EQ(s.LangDst, u"/a/German.ld");
    EXPECT_EQ(s.LX_Skin, u"/a/LX_skin2.bmp");
    EXPECT_EQ(s.UILangFile, u"");
    EXPECT_EQ(s.FontSize, 12);
    EXPECT_FALSE(s.IsFontBold);
    EXPECT_EQ(s.SoundLevel, 200);
    EXPECT_EQ(s.FullScreen, 1);
    // Not written until the next write.
    EXPECT_EQ(stored("FontSize"), u"28");
    ASSERT_TRUE(s.writeAll());
    EXPECT_EQ(stored("FontSize"), u"12");
}

// Without a prior startUp there is no key, so reading reports an incomplete record and does not
// mark it loaded.
TEST(AppSettingsTest, ReadingWithoutAKeyIsIncompleteAndNotLoaded) {
    AppSettings s;
    EXPECT_FALSE(s.readAll());
    EXPECT_FALSE(s.loaded);
}

// A one-byte .ld file in a folder under the test device root; only its name and path are used.
std::filesystem::path makePack(const std::string& folder, const std::string& name) {
    auto dir = testDeviceRoot() / folder;
    std::filesystem::create_directories(dir);
    auto path = dir / (name + ".ld");
    std::ofstream(path) << "x";
    return path;
}

// Packs are keyed by display name in sorted order, so French comes first although it was
// registered second.
TEST(InstalledLanguagesTest, PacksInTwoFoldersAreListedByName) {
    registerLanguagePack("German", makePack("b", "German"));
    registerLanguagePack("French", makePack("a", "French"));
    auto packs = installedLanguages();
    ASSERT_EQ(packs.size(), 2u);
    auto it = packs.begin();
    EXPECT_EQ(it->first, u"French");
    EXPECT_EQ(it->second, (testDeviceRoot() / "a" / "French.ld").u16string());
    ++it;
    EXPECT_EQ(it->first, u"German");
}

// The name is the file name without ".ld", after either kind of separator; a name without ".ld"
// gives "".
TEST(InstalledLanguagesTest, DisplayNameRules) {
    EXPECT_EQ(languageDisplayName(u"\\Program Files\\LX\\French.ld"), u"French");
    EXPECT_EQ(languageDisplayName(u"/opt/lx/Japanese.ld"), u"Japanese");
    EXPECT_EQ(languageDisplayName(u"German.ld"), u"German");
    EXPECT_EQ(languageDisplayName(u"x"), u"");
    EXPECT_EQ(languageDisplayName(u""), u"");
}

// Two registrations of files both named French.ld give one "French" entry, and the one kept is the
// pack in a. A language key whose path has no display name is left out.
TEST(InstalledLanguagesTest, OneEntryPerNameAndNamelessPacksLeftOut) {
    registerLanguagePack("French", makePack("a", "French"));
    registerLanguagePack("French2", makePack("b", "French"));
    auto key = RegKey::create(Hive::LocalMachine, std::string(kLanguagesKey) + "\\Odd");
    key->setString("Path", u"x");
    auto packs = installedLanguages();
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs.begin()->second, (testDeviceRoot() / "a" / "French.ld").u16string());
}

// Names containing either slash, and the empty name, are refused, and nothing at all is written
// under the languages key.
TEST(InstalledLanguagesTest, ANameThatWouldNestKeysIsRefused) {
    auto pack = makePack("a", "French");
    for (const char* name : {"Fr\\ench", "Fr/ench", ""}) EXPECT_FALSE(registerLanguagePack(name, pack)) << name;
    auto languages = RegKey::open(Hive::LocalMachine, kLanguagesKey);
    EXPECT_TRUE(!languages || (languages->subkeys().empty() && languages->values().empty()));
}

// Only the two .ld files count; Arabic.czj is skipped.
TEST(InstalledLanguagesTest, RegisteringAFolderTakesEveryPack) {
    makePack("shipped", "English");
    makePack("shipped", "Arabic");
    std::ofstream(testDeviceRoot() / "shipped" / "Arabic.czj") << "x";
    EXPECT_EQ(registerLanguagePacksIn(testDeviceRoot() / "shipped"), 2);
    auto packs = installedLanguages();
    EXPECT_EQ(packs.size(), 2u);
    EXPECT_TRUE(packs.count(u"Arabic"));
}

// The choice is never the source pack. With English as source, French is chosen over Arabic, which
// comes first in order; with only Japanese besides English, Japanese is chosen; with no other pack
// the result is "".
TEST(FirstDestinationTest, NewUsersGetAPackTheDeviceDrawsItself) {
    std::map<std::u16string, std::u16string> installed{{u"Arabic", u"/p/Arabic.ld"},
                                                       {u"English", u"/p/English.ld"},
                                                       {u"French", u"/p/French.ld"},
                                                       {u"Japanese", u"/p/Japanese.ld"}};
    EXPECT_EQ(chooseFirstDestination(installed, u"/p/English.ld"), u"/p/French.ld");
    EXPECT_EQ(chooseFirstDestination(installed, u"/p/French.ld"), u"/p/English.ld");
    EXPECT_EQ(chooseFirstDestination({{u"English", u"/p/English.ld"}, {u"Japanese", u"/p/Japanese.ld"}},
                                     u"/p/English.ld"),
              u"/p/Japanese.ld");
    EXPECT_EQ(chooseFirstDestination({{u"English", u"/p/English.ld"}}, u"/p/English.ld"), u"");
    EXPECT_EQ(chooseFirstDestination({}, u"/p/English.ld"), u"");
}

TEST(FirstDestinationTest, FirstStartPicksItAndLaterStartsKeepTheChoice) {
    auto english = makePack("bin", "English");
    registerLanguagePack("English", english);
    registerLanguagePack("French", makePack("bin", "French"));
    ::setenv("LEXARO_BIN_DIR", (testDeviceRoot() / "bin").c_str(), 1);
    AppSettings s;
    s.startUp();
    EXPECT_EQ(s.LangSrc, english.u16string());
    EXPECT_EQ(s.LangDst, (testDeviceRoot() / "bin" / "French.ld").u16string());
    EXPECT_EQ(stored("LangDst"), s.LangDst);

    // A destination stored as "" is not a missing value: the later start keeps it empty instead of
    // choosing again.
    settingsKey().setString("LangDst", u"");
    AppSettings later;
    EXPECT_TRUE(later.startUp());
    EXPECT_EQ(later.LangDst, u"");
}

// parseLong skips leading blanks, accepts a sign, stops at the first non-digit, saturates at the
// int32 limits and reads "0x10" as 0.
TEST(SettingsValuesTest, NumbersParseAsLongIntegers) {
    struct Case {
        const char16_t* text;
        int32_t value;
    };
    const Case cases[] = {{u"12", 12},   {u"abc", 0},         {u"", 0},           {u" 42", 42},
                          {u"+3", 3},    {u"-1", -1},         {u"7 8", 7},        {u"2147483648", 2147483647},
                          {u"-2147483649", -2147483647 - 1}, {u"0x10", 0}};
    for (const Case& c : cases) EXPECT_EQ(parseLong(c.text), c.value) << platform::utf16ToUtf8(c.text);
}

}  // namespace
}  // namespace lexaro::test
