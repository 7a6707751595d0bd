// Hardware buttons: the slots from the joystick, the shell's key
// registrations and the user keys; the default assignments with the
// push-to-talk key; assigning with its refusal; storing; hotkeys.
#include <gtest/gtest.h>

#include "app/settings/app_settings.h"
#include "app/settings/button_hotkeys.h"
#include "app/settings/settings_values.h"
#include "platform/keys.h"
#include "platform/registry.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

using namespace settings;
using platform::Hive;
using platform::RegKey;

// Creates a shell key registration under kShellKeysKey in LocalMachine; each value is written only
// when its argument is non-empty, so an empty program, name, icon or reset command leaves that
// value absent instead of storing an empty string. The program goes under the empty value name.
void shellKey(const std::string& subkey, const std::u16string& program, const std::u16string& name,
              const std::u16string& icon = {}, const std::u16string& resetCommand = {}) {
    auto key = RegKey::create(Hive::LocalMachine, std::string(kShellKeysKey) + "\\" + subkey);
    if (!program.empty()) key->setString("", program);
    if (!name.empty()) key->setString("Name", name);
    if (!icon.empty()) key->setString("Icon", icon);
    if (!resetCommand.empty()) key->setString("ResetCmd", resetCommand);
}

// The buttons a handheld ships with, as the device setup registers them;
// the engine has taken the Record button (renamed "~40c5").
void seedHandheldButtons() {
    shellKey("40C1", u"\"\\Windows\\Calendar.lnk\"", u"Button 1");
    shellKey("40C2", u"\"\\Windows\\Contacts.lnk\" -x", u"Button 2");
    shellKey("40C3", u"", u"Button 3");  // no program: no key
    shellKey("40C4", u"\"\\Windows\\Tasks.lnk\"", u"");  // no name: no slot
    shellKey("~40c5", u"\"\\Windows\\Voice Recorder.lnk\"", u"Record");
}

// Every test that reads slots or assignments needs startUp to have run first; its result is not
// checked here.
AppSettings startedSettings() {
    AppSettings s;
    s.startUp();
    return s;
}

// The expectations show the slot layout. Slots 0 to 4 are the joystick, with 0 holding key 37 and
// 4 holding key 13. Shell buttons follow from slot 5, and a registration is skipped if it lacks a
// program (40C3) or a name (40C4). The first user key lands in slot 13.
TEST(ButtonSlots, JoystickShellButtonsAndUserKeys) {
    seedHandheldButtons();
    // The user keys are written before startUp so that it reads them. KeyUserNn holds the shown
    // name and KeyUserDn holds the code as decimal text. KeyUserN2 has no matching D value, so
    // slot 14 stays empty.
    RegKey settings = *RegKey::create(Hive::LocalMachine, kSettingsKey);
    settings.setString("KeyUserN1", u"'A' (Key-65)");
    settings.setString("KeyUserD1", u"65");
    settings.setString("KeyUserN2", u"half");  // no code: empty slot
    AppSettings s = startedSettings();
    const auto& slots = s.buttons.slots();
    EXPECT_EQ(slots[0].key, 37);
    EXPECT_EQ(slots[0].name, u"Joystick left");
    EXPECT_EQ(slots[4].key, 13);
    EXPECT_EQ(slots[4].name, u"Joystick press");
    // The code is the last two hex digits of the subkey name: "40C1" gives 0xC1, and the tilde and
    // lower case of "~40c5" still give 0xC5.
    EXPECT_EQ(slots[5].key, 0xC1);
    EXPECT_EQ(slots[5].name, u"Button 1");
    EXPECT_EQ(slots[6].key, 0xC2);
    EXPECT_EQ(slots[7].key, 0xC5);  // "~40c5": the code from the name
    EXPECT_EQ(slots[7].name, u"Record");
    EXPECT_TRUE(slots[8].empty());
    EXPECT_EQ(slots[13].key, 65);
    EXPECT_EQ(slots[13].name, u"'A' (Key-65)");
    EXPECT_TRUE(slots[14].empty());
}

// Matching ignores case and works on the normalised program: surrounding quotes and any arguments
// after the quoted path are dropped. A program that no shell key names gives 0.
TEST(ButtonSlots, KeyOfAProgramIsTheOneItsShellKeyNames) {
    shellKey("40C1", u"\"\\Windows\\Calendar.lnk\"", u"Button 1");
    EXPECT_EQ(shellKeyOfProgram(u"\\windows\\calendar.lnk"), 0xC1);
    EXPECT_EQ(shellKeyOfProgram(u"\"\\Windows\\Calendar.lnk\" /open"), 0xC1);
    EXPECT_EQ(shellKeyOfProgram(u"\\Windows\\Other.lnk"), 0);
    EXPECT_EQ(normaliseShellProgram(u"\"\\Windows\\A.LNK\" -x"), u"\\Windows\\A.LNK");
}

// Registers twelve keys, "40A0" to "40AB", each with a program and a name. Slots 5 to 12 take the
// first eight (0xA0 to 0xA7), so 0xA8 onward get no slot.
TEST(ButtonSlots, OnlyEightShellButtonsSurvive) {
    for (int i = 0; i < 12; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "40%02X", 0xA0 + i);
        shellKey(name, u"\\Windows\\P" + std::u16string(1, char16_t(u'a' + i)) + u".lnk", u"B");
    }
    AppSettings s = startedSettings();
    EXPECT_EQ(s.buttons.slots()[12].key, 0xA7);
    EXPECT_EQ(s.buttons.slotOfKey(0xA8), kNoSlot);
}

// These are the default assignments. The four joystick directions get scrolling and tab switching,
// the press gets Say translation, and recognition goes to the Record button. Shell button 0xC1 and
// kNoKey map to no action, and Exit program starts without a key.
TEST(ButtonDefaults, FreshSettings) {
    seedHandheldButtons();
    AppSettings s = startedSettings();
    EXPECT_EQ(s.buttons.actionOfKey(40), kScrollDown);
    EXPECT_EQ(s.buttons.actionOfKey(38), kScrollUp);
    EXPECT_EQ(s.buttons.actionOfKey(39), kNextTab);
    EXPECT_EQ(s.buttons.actionOfKey(37), kPreviousTab);
    EXPECT_EQ(s.buttons.actionOfKey(13), kSayTranslation);
    EXPECT_EQ(s.buttons.recognitionKey(), 0xC5);  // the "Record" button
    EXPECT_EQ(s.buttons.keyOfAction(kExitProgram), kNoKey);
    EXPECT_EQ(s.buttons.actionOfKey(0xC1), kActionNone);
    EXPECT_EQ(s.buttons.actionOfKey(kNoKey), kActionNone);
}

// A Hotkey DWORD under kSpeechEngineKey wins over the Record button. Recognition then sits only on
// 0xC2 and leaves 0xC5 without an action.
TEST(ButtonDefaults, RecognitionKeyComesFromTheEngineFirst) {
    seedHandheldButtons();
    RegKey::create(Hive::LocalMachine, kSpeechEngineKey)->setDword("Hotkey", 0xC2);
    EXPECT_EQ(findRecognitionKey(), 0xC2);
    AppSettings s = startedSettings();
    EXPECT_EQ(s.buttons.recognitionKey(), 0xC2);
    EXPECT_EQ(s.buttons.actionOfKey(0xC5), kActionNone);
}

// Neither an engine hotkey nor a Record button exists here. The key found is 0xC3, whose program
// is the path that 40C2's reset command names, and not 0xC2 itself.
TEST(ButtonDefaults, RecognitionKeyOfThePushToTalkProgram) {
    shellKey("40C1", u"\\Windows\\Calendar.lnk", u"Button 1");
    shellKey("40C3", u"\\Windows\\ptt.lnk", u"Talk");
    shellKey("40C2", u"\\Windows\\Contacts.lnk", u"Button 2", u"\\Program Files\\PressTalk.exe,0",
             u"\\Windows\\ptt.lnk");
    EXPECT_EQ(findRecognitionKey(), 0xC3);
}

// With no other source the key is 197. No shell slot holds 197, so startUp puts it in the first
// user slot, named by the "'char' (Key-n)" pattern.
TEST(ButtonDefaults, RecognitionKeyFallsBackTo197) {
    shellKey("40C1", u"\\Windows\\Calendar.lnk", u"Button 1");
    EXPECT_EQ(findRecognitionKey(), 197);
    // With no slot for it, the push-to-talk key gets a user slot.
    AppSettings s = startedSettings();
    EXPECT_EQ(s.buttons.recognitionKey(), 197);
    int slot = s.buttons.slotOfKey(197);
    ASSERT_EQ(slot, kFirstUserSlot);
    EXPECT_EQ(s.buttons.slots()[slot].name, u"'\u00C5' (Key-197)");
}

// Each action sits on at most one key and each key carries at most one action. Here 38 loses
// Scroll up, and Say translation leaves 13.
TEST(ButtonAssigning, SayTranslationOnTheKeyOfScrollUp) {
    seedHandheldButtons();
    AppSettings s = startedSettings();
    EXPECT_EQ(s.assignButton(38, kSayTranslation), AssignResult::Assigned);
    EXPECT_EQ(s.buttons.keyOfAction(kScrollUp), kNoKey);
    EXPECT_EQ(s.buttons.keyOfAction(kSayTranslation), 38);
    EXPECT_EQ(s.buttons.actionOfKey(13), kActionNone);  // it left its old key
}

// kActionNone unassigns whatever the key had. Any assignment that would take recognition off its
// key is refused, while assigning kRecognizeSpeech elsewhere moves it and frees the old key. A key
// with no slot (99) and action number 14 are each refused with their own result.
TEST(ButtonAssigning, NoneClearsAnActionButNeverRecognition) {
    seedHandheldButtons();
    AppSettings s = startedSettings();
    EXPECT_EQ(s.assignButton(40, kActionNone), AssignResult::Assigned);
    EXPECT_EQ(s.buttons.keyOfAction(kScrollDown), kNoKey);

    // The copy shows that a refused assignment leaves every assignment as it was.
    ButtonAssignments before = s.buttons;
    EXPECT_EQ(s.assignButton(0xC5, kActionNone), AssignResult::RecognitionKeyRequired);
    EXPECT_EQ(s.assignButton(0xC5, kExitProgram), AssignResult::RecognitionKeyRequired);
    EXPECT_EQ(s.buttons, before);
    EXPECT_EQ(s.buttons.recognitionKey(), 0xC5);

    // Moving recognition to another key is fine.
    EXPECT_EQ(s.assignButton(0xC1, kRecognizeSpeech), AssignResult::Assigned);
    EXPECT_EQ(s.buttons.recognitionKey(), 0xC1);
    EXPECT_EQ(s.buttons.actionOfKey(0xC5), kActionNone);
    EXPECT_EQ(s.assignButton(99, kExitProgram), AssignResult::NoSuchKey);
    EXPECT_EQ(s.assignButton(0xC2, 14), AssignResult::NoSuchAction);
}

// A key already held by any slot, including a joystick slot, is not added again. Its existing slot
// is returned and the stored name is not replaced. Adding also writes the KeyUser values to the
// registry without writeAll.
TEST(ButtonAssigning, UserKeyAddedTwiceKeepsItsSlot) {
    seedHandheldButtons();
    AppSettings s = startedSettings();
    UserKeyResult first = s.addUserKey(65, userKeyName(65));
    EXPECT_TRUE(first.added);
    EXPECT_EQ(first.slot, kFirstUserSlot);
    UserKeyResult second = s.addUserKey(65, u"again");
    EXPECT_FALSE(second.added);
    EXPECT_EQ(second.slot, first.slot);
    EXPECT_EQ(s.buttons.slots()[first.slot].name, u"'A' (Key-65)");
    // Stored at once.
    auto key = RegKey::open(Hive::LocalMachine, kSettingsKey);
    EXPECT_EQ(key->getString("KeyUserN1"), u"'A' (Key-65)");
    EXPECT_EQ(key->getString("KeyUserD1"), u"65");
    EXPECT_EQ(s.addUserKey(13, u"Enter").slot, 4);  // the joystick press has it
}

// Nothing is seeded, so 197 occupies one user slot and kUserKeyCount - 1 more keys fit. The next
// key gets kNoSlot.
TEST(ButtonAssigning, UserSlotsRunOut) {
    AppSettings s = startedSettings();  // 197 took the first user slot
    for (int k = 0; k < kUserKeyCount - 1; ++k) EXPECT_TRUE(s.addUserKey(65 + k, u"k").added);
    EXPECT_EQ(s.addUserKey(90, u"z").slot, kNoSlot);
}

// writeAll stores one string per action, named after the action with underscores. The value is the
// key code in decimal, or -1 when the action has no key; for example, Recognize_speech is 0xC5 as
// "197". A fresh start-up reads back identical assignments.
TEST(ButtonStorage, ValuesAreNamedByTheActionAndReadBack) {
    seedHandheldButtons();
    AppSettings s = startedSettings();
    s.assignButton(0xC1, kExitProgram);
    ASSERT_TRUE(s.writeAll());
    auto key = RegKey::open(Hive::LocalMachine, kSettingsKey);
    EXPECT_EQ(key->getString("Exit_program"), u"193");
    EXPECT_EQ(key->getString("Show_context_topics_window"), u"-1");
    EXPECT_EQ(key->getString("Recognize_speech"), u"197");
    EXPECT_EQ(key->getString("Say_translation"), u"13");

    AppSettings again = startedSettings();
    EXPECT_EQ(again.buttons.keyOfAction(kExitProgram), 0xC1);
    EXPECT_EQ(again.buttons, s.buttons);
}

// A first start-up runs, then Scroll_up and Recognize_speech are overwritten with codes 250 and
// 251, which no slot holds. On the next start-up Scroll up ends with no key, while recognition
// falls back to its default.
TEST(ButtonStorage, AStoredKeyWithoutASlotLeavesItsActionWithout) {
    seedHandheldButtons();
    startedSettings();
    RegKey key = *RegKey::create(Hive::LocalMachine, kSettingsKey);
    key.setString("Scroll_up", u"250");
    key.setString("Recognize_speech", u"251");
    AppSettings s;
    EXPECT_TRUE(s.startUp());
    EXPECT_EQ(s.buttons.keyOfAction(kScrollUp), kNoKey);
    // The push-to-talk key is never lost: it stays on its default key.
    EXPECT_EQ(s.buttons.recognitionKey(), 0xC5);
}

// Each action has an English text, a string resource id (None is 181, Scroll down 182, Recognize
// speech 195) and a registry value name.
TEST(ButtonNames, BuiltInEnglishTextsAndValueNames) {
    EXPECT_EQ(buttonActionName(kScrollDown), u"Scroll down");
    EXPECT_EQ(buttonActionName(kShowContextTopics), u"Show context topics window");
    EXPECT_EQ(buttonActionName(kRecognizeSpeech), u"Recognize speech");
    EXPECT_EQ(buttonActionName(kActionNone), u"None");
    EXPECT_EQ(buttonActionStringId(kScrollDown), 182);
    EXPECT_EQ(buttonActionStringId(kRecognizeSpeech), 195);
    EXPECT_EQ(buttonActionStringId(kActionNone), 181);
    EXPECT_EQ(buttonActionValueName(kMaximizePhraseList), "Maximize_phrases_list");
}

// The hotkey list holds the joystick keys, then the assigned shell button, then 113, and leaves
// out the recognition key. registerFor registers each key for the given window with the key code
// as id and kModWin as modifier. unregisterAll removes what was registered, even after the
// assignments change.
TEST(ButtonHotkeysTest, AssignedButtonsAndTheSecondSoftKeyButNotRecognition) {
    seedHandheldButtons();
    AppSettings s = startedSettings();
    s.assignButton(0xC1, kExitProgram);
    EXPECT_EQ(buttonHotkeyKeys(s.buttons), (std::vector<int32_t>{40, 38, 39, 37, 13, 0xC1, 113}));

    ButtonHotkeys hotkeys;
    hotkeys.registerFor(77, s.buttons);
    auto held = platform::hotKeyOf(0xC1);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->window, 77u);
    EXPECT_EQ(held->id, 0xC1);
    EXPECT_EQ(held->modifiers, platform::kModWin);
    EXPECT_FALSE(platform::hotKeyOf(0xC5));
    s.assignButton(0xC1, kActionNone);  // unregistering removes what was registered
    hotkeys.unregisterAll();
    EXPECT_FALSE(platform::hotKeyOf(0xC1));
    EXPECT_FALSE(platform::hotKeyOf(113));
}

}  // namespace
}  // namespace lexaro::test
