#pragma once
// The button dialog: every filled button slot with the action it carries,
// a choice of "None" and the fourteen actions, "Set defaults", and adding a
// hardware button by pressing it ("Button select"). Works on the live
// assignments; OK (result 1) means they changed and are to be written;
// Cancel puts back the assignments the dialog opened with.

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

#include "app/lx_page.h"
#include "app/settings/button_assignments.h"

namespace lexaro::app {

class CButtonsDlg : public LxPage {
    Q_OBJECT
public:
    static constexpr uint16_t kList = 1071;
    static constexpr uint16_t kChoice = 1072;
    static constexpr uint16_t kSetDefaults = 1044;
    static constexpr uint16_t kAdd = 1073;

    explicit CButtonsDlg(QWidget* parent = nullptr);
    VoiceCallback voiceCallback();

    // The row of a slot, or -1.
    int rowOfSlot(int slot) const;
    QTreeWidget* list() const { return list_; }

protected:
    void onInitDialog() override;
    void onEndModal() override;
    bool onCommand(uint16_t id, uint16_t code) override;

private:
    void fillList(int selectSlot);
    void showChoiceOfSelection();
    void choose(int action);
    void addButton();

    QTreeWidget* list_;
    QComboBox* choice_;
    bool changed_ = false;
    bool accepted_ = false;
    settings::ButtonAssignments opened_;
};

// "Button select": waits for a hardware button (all buttons are taken from
// the shell while it is open) and ends with its key code; Enter ends with
// 13, and any result from the speech engine ends with the push-to-talk key.
class CButtonSelectDlg : public LxPage {
    Q_OBJECT
public:
    static constexpr uint32_t kScanTimer = 1;
    static constexpr uint32_t kScanIntervalMs = 200;

    explicit CButtonSelectDlg(QWidget* parent = nullptr);
    ~CButtonSelectDlg() override;
    VoiceCallback voiceCallback();

protected:
    void onInitDialog() override;
    void onTimer(uint32_t id) override;
    void onKeyDown(uint8_t key) override;

private:
    // Gives the buttons back to the shell and, for a key, ends with it.
    void finish(int key);

    bool gxOpen_ = false;
};

}  // namespace lexaro::app
