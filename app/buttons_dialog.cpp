/*
 * Edits the live button assignments in appSettings: CButtonsDlg lists each filled slot with its
 * action, and picking from the combo box assigns that action at once. The dialog keeps a copy of
 * the assignments taken in onInitDialog, and onEndModal puts that copy back unless OK has set
 * accepted_. Adding a button opens CButtonSelectDlg, which registers no hotkeys and scans the
 * keyboard state on a timer. It ends with the key code offset by kWaitForKeyResult. addButton
 * takes the offset off again and stores a new slot only for a key that is not already in one.
 */
#include "app/buttons_dialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>

#include "app/settings/app_settings.h"
#include "app/ui_text.h"
#include "enginelink/hypo_protocol.h"
#include "platform/keys.h"
#include "platform/message_box.h"

namespace lexaro::app {

using namespace lexaro::platform;
using namespace lexaro::platform::ui;
using settings::appSettings;

namespace {

// For example, key 13 ends the select dialog with 0x1000D and addButton subtracts the offset
// again. Any result below 0x10000, such as Cancel or a closed page, adds nothing.
constexpr uint32_t kWaitForKeyResult = 0x10000;  // result offset: key codes are 0..255

// Turns the settings' UTF-16 action name into a QString for the list and the combo box.
QString actionText(int action) {
    return QString::fromStdU16String(std::u16string(settings::buttonActionName(action)));
}

}  // namespace

// The list and combo box get the command ids kList and kChoice through addControl, so their
// selection changes arrive in onCommand. OK and Cancel are both soft keys and on-screen buttons
// with the same ids.
CButtonsDlg::CButtonsDlg(QWidget* parent) : LxPage(QStringLiteral("LX - ") + uiText(141), parent) {
    setFullScreen(false);
    leaveButtonsToControls();
    setSoftKeys(uiText(144), uiText(145), kIdOk, kIdCancel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(2);
    list_->setHeaderLabels({uiText(147), uiText(148)});
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(0, 110);
    grid->addWidget(list_, 0, 0, 1, 2);
    choice_ = new QComboBox(this);
    // Each combo box item carries its action number as data, kActionNone first and then 0 to
    // kButtonActionCount-1. showChoiceOfSelection looks it up with findData and choose reads it
    // back.
    choice_->addItem(actionText(settings::kActionNone), settings::kActionNone);
    for (int a = 0; a < settings::kButtonActionCount; ++a) choice_->addItem(actionText(a), a);
    grid->addWidget(choice_, 1, 0, 1, 2);
    auto* add = new QPushButton(uiText(279), this);
    auto* defaults = new QPushButton(uiText(143), this);
    grid->addWidget(add, 2, 0);
    grid->addWidget(defaults, 2, 1);
    auto* ok = new QPushButton(uiText(144), this);
    auto* cancel = new QPushButton(uiText(145), this);
    grid->addWidget(ok, 3, 0);
    grid->addWidget(cancel, 3, 1);
    addControl(kList, list_);
    addControl(kChoice, choice_);
    addControl(kAdd, add);
    addControl(kSetDefaults, defaults);
    addControl(kIdOk, ok);
    addControl(kIdCancel, cancel);
}

VoiceCallback CButtonsDlg::voiceCallback() {
    // The dialog offers nothing to say; results are not for it.
    return [](Page*, uint32_t) -> uint32_t { return 0; };
}

void CButtonsDlg::onInitDialog() {
    LxPage::onInitDialog();
    // This copy is what onEndModal restores unless OK ends the dialog; fillList(-1) then selects
    // the first row.
    opened_ = appSettings().buttons;
    accepted_ = false;
    fillList(-1);
}

void CButtonsDlg::onEndModal() {
    LxPage::onEndModal();
    if (accepted_) return;
    // The choices are made on the live assignments; anything but OK takes
    // them back. A button added meanwhile is already stored, so it stays
    // (without an action), as it would come back at the next start anyway.
    settings::ButtonAssignments restored = opened_;
    for (const auto& slot : appSettings().buttons.slots())
        if (!slot.empty()) restored.addUserKey(slot.key, slot.name);
    appSettings().buttons = restored;
}

void CButtonsDlg::fillList(int selectSlot) {
    // Blocking the list's signals keeps clear() and setCurrentItem from raising selection
    // notifications mid-rebuild; showChoiceOfSelection is called directly at the end instead.
    const QSignalBlocker block(list_);
    list_->clear();
    const auto& buttons = appSettings().buttons;
    for (int slot = 0; slot < settings::kButtonSlotCount; ++slot) {
        const auto& s = buttons.slots()[slot];
        if (s.empty()) continue;
        auto* row = new QTreeWidgetItem(QStringList{QString::fromStdU16String(s.name), actionText(buttons.actionOfKey(s.key))});
        // Each row remembers its slot number, because empty slots are skipped and row and slot
        // indices differ.
        row->setData(0, Qt::UserRole, slot);
        list_->addTopLevelItem(row);
    }
    // With -1 the first row is selected. A slot that has no row (rowOfSlot gives -1), or an empty
    // list, skips the selection.
    int row = selectSlot >= 0 ? rowOfSlot(selectSlot) : 0;
    if (row >= 0 && row < list_->topLevelItemCount()) list_->setCurrentItem(list_->topLevelItem(row));
    showChoiceOfSelection();
}

// Linear search over the slot numbers stored in the rows.
int CButtonsDlg::rowOfSlot(int slot) const {
    for (int r = 0; r < list_->topLevelItemCount(); ++r)
        if (list_->topLevelItem(r)->data(0, Qt::UserRole).toInt() == slot) return r;
    return -1;
}

void CButtonsDlg::showChoiceOfSelection() {
    // Blocked so that setting the combo box does not come back as a kChoice selection change and
    // reassign the action.
    const QSignalBlocker block(choice_);
    QTreeWidgetItem* row = list_->currentItem();
    if (!row) return;
    int slot = row->data(0, Qt::UserRole).toInt();
    int action = appSettings().buttons.actionOfKey(appSettings().buttons.slots()[slot].key);
    // An action missing from the combo box makes findData return -1, which clears the combo box's
    // current item.
    choice_->setCurrentIndex(choice_->findData(action));
}

void CButtonsDlg::choose(int action) {
    QTreeWidgetItem* row = list_->currentItem();
    if (!row) return;
    int slot = row->data(0, Qt::UserRole).toInt();
    auto& buttons = appSettings().buttons;
    if (buttons.assign(buttons.slots()[slot].key, action) == settings::AssignResult::RecognitionKeyRequired) {
        messageBox(u"Recognize button cannot be undeclared", u"Warning:", kMbOk | kMbIconExclamation);
        showChoiceOfSelection();  // back to "Recognize speech"
        return;
    }
    // A successful assignment marks the dialog changed and rebuilds the list with the same slot
    // selected, so its action column shows the new choice.
    changed_ = true;
    fillList(slot);
}

void CButtonsDlg::addButton() {
    // The select dialog installs its own voice callback, which ends it with the push-to-talk key
    // on any spoken result.
    CButtonSelectDlg select;
    int result = openPage(select, select.voiceCallback());
    if (result < static_cast<int>(kWaitForKeyResult)) return;
    int32_t key = result - static_cast<int>(kWaitForKeyResult);
    auto& live = appSettings();
    // A key already in a slot is only selected. A new key gets a slot named by userKeyName, and
    // when addUserKey returns kNoSlot nothing changes.
    int slot = live.buttons.slotOfKey(key);
    if (slot == settings::kNoSlot) {
        auto added = live.addUserKey(key, settings::userKeyName(key));
        if (added.slot == settings::kNoSlot) return;
        slot = added.slot;
        changed_ = true;
    }
    fillList(slot);
}

bool CButtonsDlg::onCommand(uint16_t id, uint16_t code) {
    switch (id) {
        case kList:
            if (code == kNotifySelChange) showChoiceOfSelection();
            return true;
        case kChoice:
            if (code == kNotifySelChange) choose(choice_->currentData().toInt());
            return true;
        case kAdd: addButton(); return true;
        case kSetDefaults:
            if (messageBox(u"Do you really want to set default keyboard settings?", u"Warning:", kMbYesNo) == kIdYes) {
                appSettings().setDefaultButtons();
                changed_ = true;
                fillList(-1);
            }
            return true;
        case kIdOk:
            // accepted_ keeps onEndModal from restoring, even when nothing changed and the result
            // is kIdCancel. Cancel itself goes to LxPage::onCommand.
            accepted_ = true;
            endDialog(changed_ ? kIdOk : kIdCancel);
            return true;
        default: return LxPage::onCommand(id, code);
    }
}

// ---------------------------------------------------------------- Button select

CButtonSelectDlg::CButtonSelectDlg(QWidget* parent) : LxPage(uiText(279), parent) {
    setFullScreen(false);
    auto* grid = new QGridLayout(this);
    auto* text = new QLabel(uiText(278), this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    grid->addWidget(text, 0, 0);
}

// finish(-1) releases the timer and the input without ending the dialog, so a page that is closed
// any other way still gives the buttons back.
CButtonSelectDlg::~CButtonSelectDlg() { finish(-1); }

void CButtonSelectDlg::finish(int key) {
    platform::killTimer(hwnd(), kScanTimer);
    // gxOpen_ makes the release happen once, because finish runs again from the destructor after a
    // key has ended the dialog.
    if (gxOpen_) {
        gxCloseInput();
        gxOpen_ = false;
    }
    if (key >= 0) endDialog(static_cast<int>(kWaitForKeyResult) + key);
}

VoiceCallback CButtonSelectDlg::voiceCallback() {
    return [this](Page*, uint32_t code) -> uint32_t {
        // The push-to-talk button was pressed: the engine reports something.
        if (code != enginelink::kFillAreaCode) finish(appSettings().buttons.recognitionKey());
        return 0;
    };
}

void CButtonSelectDlg::onInitDialog() {
    // No hotkeys here: every button is to reach this dialog.
    gxOpenInput();
    gxOpen_ = true;
    // Key codes below 20, Enter (13) among them, are never scanned; onKeyDown catches Enter
    // instead.
    for (int key = 20; key <= 254; ++key) asyncKeyState(key);  // forget earlier presses
    setTimer(hwnd(), kScanTimer, kScanIntervalMs);
}

void CButtonSelectDlg::onTimer(uint32_t id) {
    if (id != kScanTimer) return;
    int found = -1;
    for (int key = 20; key <= 254; ++key) {
        // Down now, or pressed and already released since the last look (a
        // quick click on a button lasts less than the 200 ms between looks).
        if (asyncKeyState(key) & 0x8001) {
            found = key;
            // The left Windows key comes with the handheld's buttons; the one after it is meant.
            if (key != vk::kLeftWin) break;
        }
    }
    if (found >= 0) finish(found);
}

void CButtonSelectDlg::onKeyDown(uint8_t key) {
    if (key == vk::kReturn) finish(vk::kReturn);
}

}  // namespace lexaro::app
