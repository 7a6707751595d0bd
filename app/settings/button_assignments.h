#pragma once
// Hardware buttons and the actions they trigger. 21 button slots (the
// joystick, the shell's hardware-key registrations, eight user keys), 14
// actions, and the assignment between them: a slot carries at most one
// action and an action at most one slot. "Recognize speech" is special: its
// key is the speech engine's push-to-talk key and can never be left without
// an action of its own.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/shell_keys.h"
#include "platform/registry.h"

namespace lexaro::settings {

constexpr int kButtonSlotCount = 21;
constexpr int kFirstShellSlot = 5;  // slots 0..4: the joystick
constexpr int kFirstUserSlot = 13;  // slots 13..20: user keys 1..8
constexpr int kUserKeyCount = 8;
constexpr int kNoSlot = -1;
constexpr int32_t kNoKey = -1;

enum ButtonAction : int {
    kActionNone = -1,
    kScrollDown = 0,
    kScrollUp = 1,
    kNextTab = 2,
    kPreviousTab = 3,
    kSetSoundLevel = 4,
    kNextTopic = 5,
    kPreviousTopic = 6,
    kGoToMainWindow = 7,
    kShowContextTopics = 8,
    kShowSetupWindow = 9,
    kMaximizePhraseList = 10,
    kSayTranslation = 11,
    kExitProgram = 12,
    kRecognizeSpeech = 13,
};
constexpr int kButtonActionCount = 14;

// The built-in English name of an action ("None" for kActionNone): the
// interface strings 182..195 (181 for "None"). The names are fixed when the
// settings are created, so they stay English whatever interface language
// is chosen later.
std::u16string_view buttonActionName(int action);
int buttonActionStringId(int action);
// The registry value of an action: its name with spaces as underscores.
std::string buttonActionValueName(int action);
// The name the button dialog gives a key it adds: "'A' (Key-65)".
std::u16string userKeyName(int32_t key);

struct ButtonSlot {
    int32_t key = kNoKey;
    std::u16string name;
    bool empty() const { return key == kNoKey; }
    bool operator==(const ButtonSlot&) const = default;
};

enum class AssignResult {
    Assigned,
    // The key carries "Recognize speech", which cannot be taken from it
    // (the dialog shows "Recognize button cannot be undeclared").
    RecognitionKeyRequired,
    NoSuchKey,
    NoSuchAction,
};

struct UserKeyResult {
    int slot = kNoSlot;  // the key's slot, new or existing; kNoSlot when full
    bool added = false;
};

class ButtonAssignments {
public:
    // The joystick slots, everything else empty, no assignments.
    ButtonAssignments();

    // Slots 5..20 from the shell registrations (in order; a registration
    // fills a slot when its key is above 0 and it has a name; at most up to
    // slot 20) and then the user keys stored in `settings` (slots 13..20).
    void buildSlots(const std::vector<ShellKeyRegistration>& shellKeys, const platform::RegKey* settings);
    // Remembers the push-to-talk key found at start for the defaults. A key
    // that no slot holds gets a user slot, so that the push-to-talk key can
    // always be shown and assigned.
    void setDefaultRecognitionKey(int32_t key);
    int32_t defaultRecognitionKey() const { return defaultRecognitionKey_; }
    // Joystick down, up, right, left, press for scroll down, scroll up, next
    // tab, previous tab, say translation; the push-to-talk key for
    // "Recognize speech"; nothing for the rest.
    void setDefaults();

    // Reads every action's value (the key code of its slot, -1 for none).
    // Only when all are present are they applied; returns whether they
    // were. A stored key without a slot leaves that action without a key,
    // except "Recognize speech", which then stays on its default key.
    bool readActions(const platform::RegKey& settings);
    bool writeActions(platform::RegKey& settings) const;
    void readUserKeys(const platform::RegKey& settings);
    bool writeUserKeys(platform::RegKey& settings) const;

    const std::array<ButtonSlot, kButtonSlotCount>& slots() const { return slots_; }
    // The first slot holding `key`, or kNoSlot (also for kNoKey).
    int slotOfKey(int32_t key) const;
    int slotOfAction(int action) const;
    // The action whose slot holds `key`, or kActionNone.
    int actionOfKey(int32_t key) const;
    int32_t keyOfAction(int action) const;
    int32_t recognitionKey() const { return keyOfAction(kRecognizeSpeech); }

    // Gives `key` the action (kActionNone clears it): the action the key
    // carried loses it, and the action leaves any other key it had.
    AssignResult assign(int32_t key, int action);
    // Puts a key into the first empty user slot; a key that already has a
    // slot is not added again. Memory only: the caller stores the user keys.
    UserKeyResult addUserKey(int32_t key, std::u16string name);

    bool operator==(const ButtonAssignments&) const = default;

private:
    void setActionSlot(int action, int slot);

    std::array<ButtonSlot, kButtonSlotCount> slots_{};
    std::array<int, kButtonActionCount> actionSlot_{};
    int32_t defaultRecognitionKey_ = kDefaultRecognitionKey;
};

}  // namespace lexaro::settings
