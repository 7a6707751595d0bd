// The settings dialog and the button dialog, driven headless.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <fstream>

#include "app/buttons_dialog.h"
#include "app/lx_app.h"
#include "app/settings/app_settings.h"
#include "app/settings/installed_languages.h"
#include "app/settings_dialog.h"
#include "platform/device_root.h"
#include "platform/keys.h"
#include "platform/registry.h"
#include "platform/ui/device_screen.h"
#include "tests/support/device_fixture.h"
#include "tests/support/ui_driver.h"

using namespace lexaro;
using namespace lexaro::app;
using namespace lexaro::platform;
using namespace lexaro::platform::ui;

namespace {

// Fixture for the settings dialog. Before each test it makes two empty pack files in separate
// folders under the device root and registers them, German first and French second. It then loads
// the settings and makes the French file the destination. The first test expects the list as
// French then German, so the list order does not follow the order of registration.
class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureQtApplication();
        // Two packs in two folders, registered as the installer does.
        for (const char* where : {"one/French.ld", "two/German.ld"}) {
            fs::path file = deviceRoot() / where;
            fs::create_directories(file.parent_path());
            // The files are empty, so they exist but do not load as packs; that is why choosing
            // one and pressing OK ends in an "Error loading language:" box.
            std::ofstream(file) << "";
        }
        settings::registerLanguagePack("German", deviceRoot() / "two/German.ld");
        settings::registerLanguagePack("French", deviceRoot() / "one/French.ld");
        CLXApp::instance().loadSettings();
        // LangDst is set after loadSettings, so the French destination is the value in memory when
        // each dialog opens.
        settings::appSettings().LangDst = (deviceRoot() / "one/French.ld").u16string();
    }

    // runPage blocks in the dialog's own loop until the page ends, so the script is started first
    // and its steps act from inside that loop. A script failure is reported with EXPECT, so the
    // caller's checks still run; the page's result is returned for them.
    int run(CLXPropDlg& dialog, test::UiScript& script) {
        script.start();
        int result = CLXApp::instance().runPage(dialog, {});
        EXPECT_FALSE(script.failed()) << script.failure();
        return result;
    }

    // Records the text and caption of every message box in order and gives back answers queued
    // with answerNext, so no box waits for a user.
    ScriptedMessageBoxes boxes;
};

}  // namespace

TEST_F(SettingsDialog, ListsThePacksByNameAndTheActivePackDoesNotCountAsAChange) {
    CLXPropDlg dialog;
    test::UiScript script;
    QStringList names;
    // Starts as true so that the check fails if the step that reads changed() never runs.
    bool changedAfterSameChoice = true;
    script.onPage<CLXPropDlg>([&](CLXPropDlg& d) {
              auto* targets = d.controlAs<QListWidget>(CLXPropDlg::kTargetList);
              for (int i = 0; i < targets->count(); ++i) names << targets->item(i)->text();
              // Row 0 is French because of the list order checked below, and French is already
              // LangDst, so this selection changes nothing.
              targets->setCurrentRow(0);  // French, already the destination
          })
        .then([&] {
            // Read in a later step, after the selection made in the onPage step has been handled.
            changedAfterSameChoice = dialog.changed();
            dialog.postCommand(kIdOk);
        });
    // OK with nothing changed ends the page with 1, the same result Cancel gives in the defaults
    // test below; OK with changes ends with 0.
    EXPECT_EQ(run(dialog, script), 1);
    EXPECT_EQ(names, (QStringList{"French", "German"}));
    EXPECT_FALSE(changedAfterSameChoice);
}

TEST_F(SettingsDialog, OkWithChangesAppliesAndWritesThem) {
    CLXPropDlg dialog;
    test::UiScript script;
    script.onPage<CLXPropDlg>([&](CLXPropDlg& d) {
              // Row 1 is German, which differs from the French destination, so this counts as a
              // change.
              d.controlAs<QListWidget>(CLXPropDlg::kTargetList)->setCurrentRow(1);  // German
              d.controlAs<QComboBox>(CLXPropDlg::kSizeList)->setCurrentIndex(7);     // 20 points
              d.controlAs<QCheckBox>(CLXPropDlg::kBold)->click();
          })
        .then([&] { dialog.postCommand(kIdOk); });
    EXPECT_EQ(run(dialog, script), 0);
    EXPECT_EQ(settings::appSettings().FontSize, 20);
    EXPECT_TRUE(settings::appSettings().IsFontBold);
    EXPECT_EQ(settings::appSettings().LangDst, (deviceRoot() / "two/German.ld").u16string());
    // The values are stored as strings under this key, with the font size as its number and the
    // bold flag as "1".
    auto key = RegKey::open(Hive::LocalMachine, R"(SOFTWARE\Talvenor\Lexaro)");
    EXPECT_EQ(key->getString("FontSize"), u"20");
    EXPECT_EQ(key->getString("IsFontBold"), u"1");
    // The new destination was loaded (it is not a valid pack here: reported).
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.caption(boxes.count() - 1), "Error loading language:");
}

TEST_F(SettingsDialog, SetDefaultsThenCancelKeepsTheDefaultsInMemory) {
    // These values are written to the registry first, so that the registry read at the end can
    // show Set defaults did not write anything.
    settings::appSettings().FontSize = 28;
    settings::appSettings().SoundLevel = 50;
    settings::appSettings().writeAll();
    // The Yes answer is queued before the dialog opens, so the confirmation box raised by Set
    // defaults takes it.
    boxes.answerNext(kIdYes);
    CLXPropDlg dialog;
    test::UiScript script;
    // Set defaults is posted as a command and asks for confirmation; the next step waits until
    // that one box has been counted and only then cancels.
    script.onPage<CLXPropDlg>([&](CLXPropDlg& d) { d.postCommand(CLXPropDlg::kSetDefaults); })
        .when([&] { return boxes.count() == 1; }, [&] { dialog.postCommand(kIdCancel); });
    EXPECT_EQ(run(dialog, script), 1);
    EXPECT_EQ(boxes.text(0), "Are you sure to restore default options");
    EXPECT_EQ(boxes.caption(0), "Set defaults");
    // After Cancel the defaults stay in memory, 12 and 200, replacing the 28 and 50 set above,
    // while the registry still holds 28.
    EXPECT_EQ(settings::appSettings().FontSize, 12);
    EXPECT_EQ(settings::appSettings().SoundLevel, 200);
    // Not written yet: the next write stores them.
    EXPECT_EQ(RegKey::open(Hive::LocalMachine, R"(SOFTWARE\Talvenor\Lexaro)")->getString("FontSize"), u"28");
}

TEST_F(SettingsDialog, OkOnTheLanguageListsMovesTheFocusOn) {
    CLXPropDlg dialog;
    test::UiScript script;
    bool focusOnTargets = false;
    script.onPage<CLXPropDlg>([&](CLXPropDlg& d) {
              auto* sources = d.controlAs<QListWidget>(CLXPropDlg::kSourceList);
              sources->setFocus();
              // Emits the signal the list sends when an item is activated, so the dialog handles
              // it as it would handle OK pressed on the list.
              Q_EMIT sources->itemActivated(sources->item(0));
          })
        .when([&] { return dialog.controlAs<QListWidget>(CLXPropDlg::kTargetList)->hasFocus(); },
              [&] {
                  focusOnTargets = true;
                  // Focus moves to the target list with its first row current.
                  EXPECT_EQ(dialog.controlAs<QListWidget>(CLXPropDlg::kTargetList)->currentRow(), 0);
                  dialog.postCommand(kIdCancel);
              });
    // The result is ignored; focusOnTargets makes the test fail if the focus never reached the
    // target list.
    run(dialog, script);
    EXPECT_TRUE(focusOnTargets);
}

// ---------------------------------------------------------------- buttons

namespace {

// Fixture for the button dialog: each test starts with freshly loaded settings and with message
// boxes answered by the script.
class ButtonDialog : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureQtApplication();
        CLXApp::instance().loadSettings();
    }
    // Looks a key up in two steps, first the slot the settings give it and then the dialog row
    // showing that slot. It returns nullptr when rowOfSlot gives a negative row, meaning the
    // dialog shows no row for that slot.
    QTreeWidgetItem* rowOfKey(CButtonsDlg& d, int32_t key) {
        int slot = settings::appSettings().buttons.slotOfKey(key);
        int row = d.rowOfSlot(slot);
        return row >= 0 ? d.list()->topLevelItem(row) : nullptr;
    }
    ScriptedMessageBoxes boxes;
};

}  // namespace

TEST_F(ButtonDialog, TheRecognitionKeyCannotBeLeftWithoutItsAction) {
    CButtonsDlg dialog;
    test::UiScript script;
    int32_t recognition = settings::appSettings().buttons.recognitionKey();
    QString choiceAfter;
    // Selecting the recognition key's row makes the choice box show its action; only once it reads
    // "Recognize speech" is it set to index 0, "None".
    script.onPage<CButtonsDlg>([&](CButtonsDlg& d) { d.list()->setCurrentItem(rowOfKey(d, recognition)); })
        .when([&] { return dialog.controlAs<QComboBox>(CButtonsDlg::kChoice)->currentText() == "Recognize speech"; },
              [&] { dialog.controlAs<QComboBox>(CButtonsDlg::kChoice)->setCurrentIndex(0); })  // "None"
        .when([&] { return boxes.count() == 1; },
              [&] {
                  // Read after the warning box appears: the choice is back on "Recognize speech"
                  // by then.
                  choiceAfter = dialog.controlAs<QComboBox>(CButtonsDlg::kChoice)->currentText();
                  dialog.postCommand(kIdOk);
              });
    // Unlike run(), this passes the dialog's own voiceCallback to runPage.
    script.start();
    CLXApp::instance().runPage(dialog, dialog.voiceCallback());
    // ASSERT stops the test when the script failed, before text(0) reads a box that may never have
    // been shown.
    ASSERT_FALSE(script.failed()) << script.failure();
    EXPECT_EQ(boxes.text(0), "Recognize button cannot be undeclared");
    EXPECT_EQ(boxes.caption(0), "Warning:");
    EXPECT_EQ(choiceAfter, "Recognize speech");
    EXPECT_EQ(settings::appSettings().buttons.recognitionKey(), recognition);
}

TEST_F(ButtonDialog, APressedButtonIsAddedOnceAsAUserKey) {
    CButtonsDlg dialog;
    test::UiScript script;
    int rowsBefore = 0, rowsAfterFirst = 0, rowsAfterSecond = 0;
    // Add opens the button select page; pressing K there ends it and returns to the button dialog,
    // which the next onPage step then checks.
    script.onPage<CButtonsDlg>([&](CButtonsDlg& d) {
              rowsBefore = d.list()->topLevelItemCount();
              d.postCommand(CButtonsDlg::kAdd);
          })
        .onPage<CButtonSelectDlg>([](CButtonSelectDlg&) { test::pressKey('K'); })
        .onPage<CButtonsDlg>([&](CButtonsDlg& d) {
            rowsAfterFirst = d.list()->topLevelItemCount();
            d.postCommand(CButtonsDlg::kAdd);
        })
        .onPage<CButtonSelectDlg>([](CButtonSelectDlg&) { test::pressKey('K'); })
        .onPage<CButtonsDlg>([&](CButtonsDlg& d) {
            rowsAfterSecond = d.list()->topLevelItemCount();
            // 75 is the character code of 'K', which the row's name shows.
            EXPECT_EQ(d.list()->currentItem()->text(0), "'K' (Key-75)");
            d.postCommand(kIdOk);
        });
    script.start();
    EXPECT_EQ(CLXApp::instance().runPage(dialog, dialog.voiceCallback()), kIdOk);
    ASSERT_FALSE(script.failed()) << script.failure();
    EXPECT_EQ(rowsAfterFirst, rowsBefore + 1);
    // The second press of the same key adds no row; the count stays as it was after the first
    // press.
    EXPECT_EQ(rowsAfterSecond, rowsAfterFirst);
    // The user key is stored at once, under the slot it took.
    int slot = settings::appSettings().buttons.slotOfKey(75) - settings::kFirstUserSlot + 1;
    auto key = RegKey::open(Hive::LocalMachine, R"(SOFTWARE\Talvenor\Lexaro)");
    EXPECT_EQ(key->getString("KeyUserD" + std::to_string(slot)), u"75");
    EXPECT_EQ(key->getString("KeyUserN" + std::to_string(slot)), u"'K' (Key-75)");
}

TEST_F(ButtonDialog, AnEngineResultWhileWaitingTakesThePushToTalkKey) {
    CButtonSelectDlg select;
    test::UiScript script;
    script.onPage<CButtonSelectDlg>([&](CButtonSelectDlg&) {
        // Calls the voice target's callback with the select dialog and this value while the dialog
        // is open and waiting for a button.
        CLXApp::instance().voiceTarget().callback(&select, 0xF0000002);
    });
    script.start();
    int result = CLXApp::instance().runPage(select, select.voiceCallback());
    ASSERT_FALSE(script.failed()) << script.failure();
    // The dialog ends with the recognition key plus 0x10000, and the input opened while it waited
    // is closed again.
    EXPECT_EQ(result - 0x10000, settings::appSettings().buttons.recognitionKey());
    EXPECT_FALSE(gxInputOpen());
}

TEST_F(ButtonDialog, CancelLeavesTheAssignmentsAsTheyWereButKeepsAnAddedButton) {
    CButtonsDlg dialog;
    test::UiScript script;
    auto& buttons = settings::appSettings().buttons;
    // Precondition for the steps below: the loaded settings must map Up to Scroll up, or the first
    // step would wait for a text that never shows.
    ASSERT_EQ(buttons.actionOfKey(vk::kUp), settings::kScrollUp);
    // Recorded so that, after Cancel, the check can show Say translation is back on the key that
    // had it before the remapping.
    int32_t sayKey = buttons.keyOfAction(settings::kSayTranslation);
    // The control already exists before the page runs, so its pointer can be captured by the
    // steps.
    auto* choice = dialog.controlAs<QComboBox>(CButtonsDlg::kChoice);
    script.onPage<CButtonsDlg>([&](CButtonsDlg& d) { d.list()->setCurrentItem(rowOfKey(d, vk::kUp)); })
        .when([&] { return choice->currentText() == "Scroll up"; },
              [&] { choice->setCurrentIndex(choice->findData(settings::kSayTranslation)); })
        .when([&] { return buttons.actionOfKey(vk::kUp) == settings::kSayTranslation; },
              [&] { dialog.postCommand(CButtonsDlg::kAdd); })
        .onPage<CButtonSelectDlg>([](CButtonSelectDlg&) { test::pressKey('Q'); })
        .onPage<CButtonsDlg>([&](CButtonsDlg& d) { d.postCommand(kIdCancel); });
    script.start();
    CLXApp::instance().runPage(dialog, dialog.voiceCallback());
    ASSERT_FALSE(script.failed()) << script.failure();
    EXPECT_EQ(buttons.actionOfKey(vk::kUp), settings::kScrollUp);
    EXPECT_EQ(buttons.keyOfAction(settings::kSayTranslation), sayKey);
    // The added button was stored at once; it stays, without an action.
    EXPECT_NE(buttons.slotOfKey('Q'), settings::kNoSlot);
    EXPECT_EQ(buttons.actionOfKey('Q'), settings::kActionNone);
}

TEST_F(SettingsDialog, TheJoystickMovesInItsListsRatherThanActingAsAPageButton) {
    // Joystick down is "Scroll down" on the pages; in this dialog it is the
    // list's own key, as for any dialog that its opener makes way for.
    CLXPropDlg dialog;
    test::UiScript script;
    int rowAfter = -1;
    // Taken before the page runs, so that every step uses the same list pointer.
    auto* sources = dialog.controlAs<QListWidget>(CLXPropDlg::kSourceList);
    script.onPage<CLXPropDlg>([&](CLXPropDlg&) {
              sources->setCurrentRow(0);
              sources->setFocus();
          })
        .when([&] { return sources->hasFocus(); },
              [&] { QTest::keyClick(DeviceScreen::instance().windowHandle(), Qt::Key_Down); })
        .then([&] {
            rowAfter = sources->currentRow();
            dialog.postCommand(kIdCancel);
        });
    run(dialog, script);
    // Down moved the list from row 0 to row 1, instead of being taken as the page's Scroll down.
    EXPECT_EQ(rowAfter, 1);
}
