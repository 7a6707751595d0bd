/*
 * Holds the action names and the default slots, and keeps the slot table and the action-to-slot
 * map. The constructor fixes slots 0..4 to the joystick. buildSlots fills the shell slots and
 * reads the user keys, setDefaultRecognitionKey may add the push-to-talk key as a user slot, and
 * then setDefaults or readActions maps actions to slot indices. The registry stores each action as
 * a key code rather than a slot index, so readActions converts back through slotOfKey.
 * setActionSlot keeps each slot on at most one action.
 */
#include "app/settings/button_assignments.h"

#include <algorithm>

#include "app/settings/settings_values.h"
#include "platform/text.h"

namespace lexaro::settings {

namespace {

// Indexed by the ButtonAction values 0..13. The names also form the registry value names, so
// renaming one moves where that action is stored.
constexpr std::array<std::u16string_view, kButtonActionCount> kActionNames{
    u"Scroll down",        u"Scroll up",         u"Switch to next tab",         u"Switch to previous tab",
    u"Set sound level",    u"Go to next topic",  u"Go to previous topic",       u"Go to main window",
    u"Show context topics window", u"Show setup window", u"Maximize phrases list", u"Say translation",
    u"Exit program",       u"Recognize speech"};

constexpr int kNoneStringId = 181;
// Action `a` maps to string 182 + a; for example kRecognizeSpeech (13) gives 195.
constexpr int kFirstActionStringId = 182;

struct JoystickEntry {
    int32_t key;
    std::u16string_view name;
};
// Entry i fills slot i, and the array size ties these entries to slots 0..4.
constexpr std::array<JoystickEntry, kFirstShellSlot> kJoystick{{{37, u"Joystick left"},
                                                                {39, u"Joystick right"},
                                                                {38, u"Joystick up"},
                                                                {40, u"Joystick down"},
                                                                {13, u"Joystick press"}}};

// Default slot of each action (-1: none; "Recognize speech" is looked up).
constexpr std::array<int, kButtonActionCount> kDefaultSlots{3, 2, 1, 0, -1, -1, -1, -1, -1, -1, -1, 4, -1, -1};

// For example ("N", 3) gives "KeyUserN3". The N values hold the key names and the D values the key
// codes.
std::string userValueName(const char* kind, int n) { return std::string("KeyUser") + kind + std::to_string(n); }

bool validAction(int action) { return action >= 0 && action < kButtonActionCount; }

}  // namespace

std::u16string_view buttonActionName(int action) {
    return validAction(action) ? kActionNames[action] : std::u16string_view(u"None");
}

int buttonActionStringId(int action) { return validAction(action) ? kFirstActionStringId + action : kNoneStringId; }

// For example "Go to main window" becomes "Go_to_main_window", and an invalid action becomes
// "None".
std::string buttonActionValueName(int action) {
    std::string name = platform::utf16ToUtf8(buttonActionName(action));
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

std::u16string userKeyName(int32_t key) {
    std::u16string name = u"'";
    // Only the low byte becomes the quoted character. For example 65 gives "'A' (Key-65)", and 321
    // also shows 'A' because 321 & 0xFF is 65.
    name += static_cast<char16_t>(static_cast<uint8_t>(key));  // as "%c" prints it
    name += u"' (Key-" + decimalText(key) + u")";
    return name;
}

ButtonAssignments::ButtonAssignments() {
    for (int i = 0; i < kFirstShellSlot; ++i) slots_[i] = {kJoystick[i].key, std::u16string(kJoystick[i].name)};
    // The slots not filled above keep ButtonSlot's default key, kNoKey, so they are empty.
    actionSlot_.fill(kNoSlot);
}

void ButtonAssignments::buildSlots(const std::vector<ShellKeyRegistration>& shellKeys,
                                   const platform::RegKey* settings) {
    // Registrations are placed in order from slot 5. Rejected ones use no slot. Up to 16 could be
    // placed, but slots 13..20 are cleared just after, so at most eight shell keys remain.
    for (int i = kFirstShellSlot; i < kButtonSlotCount; ++i) slots_[i] = ButtonSlot{};
    int next = kFirstShellSlot;
    for (const ShellKeyRegistration& r : shellKeys) {
        if (next >= kButtonSlotCount) break;
        if (r.key > 0 && !r.name.empty()) slots_[next++] = {r.key, r.name};
    }
    // Shell buttons beyond the eighth give way to the user keys.
    for (int i = kFirstUserSlot; i < kButtonSlotCount; ++i) slots_[i] = ButtonSlot{};
    // With a null key, the user slots stay empty.
    if (settings) readUserKeys(*settings);
    // An assignment whose slot became empty is dropped. An assignment whose slot now holds a
    // different key is kept.
    for (int a = 0; a < kButtonActionCount; ++a)
        if (actionSlot_[a] != kNoSlot && slots_[actionSlot_[a]].empty()) actionSlot_[a] = kNoSlot;
}

void ButtonAssignments::readUserKeys(const platform::RegKey& settings) {
    for (int n = 1; n <= kUserKeyCount; ++n) {
        ButtonSlot& slot = slots_[kFirstUserSlot + n - 1];
        slot = ButtonSlot{};
        auto name = readSettingText(settings, userValueName("N", n));
        auto key = readSettingNumber(settings, userValueName("D", n));
        // Both values must be readable and the key above 0. A key that an earlier slot already
        // holds is still stored here, and slotOfKey then finds the earlier slot.
        if (name && key && *key > 0) slot = {*key, *name};
    }
}

bool ButtonAssignments::writeUserKeys(platform::RegKey& settings) const {
    bool ok = true;
    for (int n = 1; n <= kUserKeyCount; ++n) {
        const ButtonSlot& slot = slots_[kFirstUserSlot + n - 1];
        // Deleting the pair for an empty slot keeps an old stored key from returning on the next
        // read. The results of the deletes are not checked.
        if (slot.empty()) {
            settings.deleteValue(userValueName("N", n));
            settings.deleteValue(userValueName("D", n));
            continue;
        }
        ok = writeSettingText(settings, userValueName("N", n), slot.name) && ok;
        ok = writeSettingNumber(settings, userValueName("D", n), slot.key) && ok;
    }
    return ok;
}

void ButtonAssignments::setDefaultRecognitionKey(int32_t key) {
    defaultRecognitionKey_ = key;
    // A key of 0 or below is remembered, but no slot ever holds such a key, so setDefaults then
    // leaves "Recognize speech" without one.
    if (key > 0 && slotOfKey(key) == kNoSlot) addUserKey(key, userKeyName(key));
}

void ButtonAssignments::setDefaults() {
    // The table is copied directly, not through setActionSlot. Scroll down, scroll up, next tab,
    // previous tab and say translation go to joystick slots 3, 2, 1, 0 and 4.
    for (int a = 0; a < kButtonActionCount; ++a) actionSlot_[a] = kDefaultSlots[a];
    // This is looked up each time, because the push-to-talk key's slot depends on how the slots
    // were built.
    actionSlot_[kRecognizeSpeech] = slotOfKey(defaultRecognitionKey_);
}

bool ButtonAssignments::readActions(const platform::RegKey& settings) {
    std::array<std::optional<int32_t>, kButtonActionCount> stored;
    for (int a = 0; a < kButtonActionCount; ++a) {
        stored[a] = readSettingNumber(settings, buttonActionValueName(a));
        // Returning here leaves the earlier assignments untouched.
        if (!stored[a]) return false;
    }
    actionSlot_.fill(kNoSlot);
    // Applied in action order, so when two actions store the same key, the later one keeps the
    // slot. For example, if actions 0 and 11 share a key, 11 keeps it and 0 is left with none.
    for (int a = 0; a < kButtonActionCount; ++a) setActionSlot(a, slotOfKey(*stored[a]));
    // This fallback can also take the default slot away from an action that was read above.
    if (actionSlot_[kRecognizeSpeech] == kNoSlot) setActionSlot(kRecognizeSpeech, slotOfKey(defaultRecognitionKey_));
    return true;
}

bool ButtonAssignments::writeActions(platform::RegKey& settings) const {
    bool ok = true;
    for (int a = 0; a < kButtonActionCount; ++a)
        ok = writeSettingNumber(settings, buttonActionValueName(a), keyOfAction(a)) && ok;
    return ok;
}

int ButtonAssignments::slotOfKey(int32_t key) const {
    if (key == kNoKey) return kNoSlot;
    // Linear search; the first match wins when two slots share a key.
    for (int i = 0; i < kButtonSlotCount; ++i)
        if (slots_[i].key == key) return i;
    return kNoSlot;
}

int ButtonAssignments::slotOfAction(int action) const { return validAction(action) ? actionSlot_[action] : kNoSlot; }

int ButtonAssignments::actionOfKey(int32_t key) const {
    int slot = slotOfKey(key);
    if (slot == kNoSlot) return kActionNone;
    // The reverse lookup returns the first action pointing at the slot.
    for (int a = 0; a < kButtonActionCount; ++a)
        if (actionSlot_[a] == slot) return a;
    return kActionNone;
}

int32_t ButtonAssignments::keyOfAction(int action) const {
    int slot = slotOfAction(action);
    return slot == kNoSlot ? kNoKey : slots_[slot].key;
}

// A slot carries one action: whoever held the slot before loses it.
void ButtonAssignments::setActionSlot(int action, int slot) {
    // Actions with no slot are not cleared, since many actions may share kNoSlot.
    if (slot != kNoSlot)
        for (int& s : actionSlot_)
            if (s == slot) s = kNoSlot;
    actionSlot_[action] = slot;
}

AssignResult ButtonAssignments::assign(int32_t key, int action) {
    int slot = slotOfKey(key);
    // An unknown key is reported before an invalid action.
    if (slot == kNoSlot) return AssignResult::NoSuchKey;
    if (action != kActionNone && !validAction(action)) return AssignResult::NoSuchAction;
    int current = actionOfKey(key);
    // Taking "Recognize speech" off its key, by "None" or by another action,
    // would leave the engine without a push-to-talk key.
    if (current == kRecognizeSpeech && action != kRecognizeSpeech) return AssignResult::RecognitionKeyRequired;
    if (current != kActionNone) actionSlot_[current] = kNoSlot;
    if (action != kActionNone) setActionSlot(action, slot);
    return AssignResult::Assigned;
}

UserKeyResult ButtonAssignments::addUserKey(int32_t key, std::u16string name) {
    if (key <= 0) return {};
    // The existing slot may be a joystick or shell slot, not only a user slot.
    if (int existing = slotOfKey(key); existing != kNoSlot) return {existing, false};
    for (int i = kFirstUserSlot; i < kButtonSlotCount; ++i) {
        if (slots_[i].empty()) {
            slots_[i] = {key, std::move(name)};
            return {i, true};
        }
    }
    // Reached when all eight user slots are full.
    return {};
}

}  // namespace lexaro::settings
