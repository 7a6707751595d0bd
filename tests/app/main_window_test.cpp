// The main window driven headless, with a stand-in engine.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTreeWidget>

#include <chrono>
#include <fstream>

#include "app/coming_soon_page.h"
#include "app/confirm_dialog.h"
#include "app/html_dialog.h"
#include "app/lx_app.h"
#include "app/main_dialog.h"
#include "app/settings/app_settings.h"
#include "app/skin/skin.h"
#include "app/skin/skinned_control.h"
#include "app/strings/ui_strings.h"
#include "enginelink/client_api.h"
#include "enginelink/client_state.h"
#include "enginelink/hypo_protocol.h"
#include "platform/device_root.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "platform/ui/popup_menu.h"
#include "tests/app/fake_engine.h"
#include "tests/support/device_fixture.h"
#include "tests/support/ui_driver.h"

using namespace lexaro;
using namespace lexaro::app;
using namespace lexaro::enginelink;
using namespace lexaro::platform;
using namespace lexaro::platform::ui;
using namespace std::chrono_literals;

namespace {

// Each test gets a program folder of its own (interface-language files and
// skins are looked for there), with the staged skins copied in.
class MainWindow : public ::testing::Test {
protected:
    // Skins are copied only when the build staged them. LEXARO_BIN_DIR must point at the new
    // folder before settings, interface language and skin are loaded.
    void SetUp() override {
        test::ensureQtApplication();
        programFolder = deviceRoot() / "program";
        fs::create_directories(programFolder);
        for (const char* skin : {"LX_skin1.bmp", "LX_skin1_L.jpg"})
            if (fs::exists(test::binDir() / skin)) fs::copy_file(test::binDir() / skin, programFolder / skin);
        setenv("LEXARO_BIN_DIR", programFolder.c_str(), 1);
        CLXApp::instance().loadSettings();
        CLXApp::instance().loadInterfaceLanguage();
        CLXApp::instance().loadSkin();
    }
    // Points the app back at the build's bin folder for later tests.
    void TearDown() override { setenv("LEXARO_BIN_DIR", test::binDir().c_str(), 1); }

    // Runs the main window until the script is done (then closes it).
    int runMain(test::UiScript& script) {
        // The script's last step ends the dialog with 7, which runMain returns from runPage; so 7
        // means the script reached its end.
        CLXMainDlg main;
        mainWindow = &main;
        script.then([&] { main.endDialog(7); });
        script.start();
        int result = CLXApp::instance().runPage(main, main.voiceCallback());
        EXPECT_FALSE(script.failed()) << script.failure();
        mainWindow = nullptr;
        return result;
    }

    fs::path programFolder;
    // The engine is built with the fixture, so its window exists before the main window registers.
    test::FakeEngine engine;
    CLXMainDlg* mainWindow = nullptr;
    ScriptedMessageBoxes boxes;
    ScriptedMenus menus;
};

// Returns the first item with that text, or null.
const MenuItem* submenu(const PopupMenu& menu, const QString& text) {
    for (const auto& item : menu.items())
        if (item.text == text) return &item;
    return nullptr;
}

}  // namespace

TEST_F(MainWindow, RegistersWithTheEngineAndListsTheNineServices) {
    test::UiScript script;
    script.onPage<CLXMainDlg>([&](CLXMainDlg& m) {
        QTreeWidget* list = m.list();
        ASSERT_EQ(list->topLevelItemCount(), 9);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "Lexaro");
        EXPECT_EQ(list->topLevelItem(8)->text(0), "Maps");
        EXPECT_EQ(list->topLevelItem(3)->text(1), "Flights timetable and flight status information.");
    }).when([&] { return mainWindow && mainWindow->list()->currentItem() != nullptr; }, [] {});
    runMain(script);
    EXPECT_EQ(engine.registrations(), 1);
    EXPECT_EQ(CLXApp::instance().engineId(), 0u);
    ASSERT_FALSE(engine.hotkeys().empty());
    EXPECT_EQ(engine.hotkeys().front(), 0xC5u);  // the recognition key, told to the engine
    // Unregistration reaches the engine thread after the window closes, so it is polled.
    EXPECT_TRUE(test::waitUntil([&] { return engine.unregistrations() == 1; }));
}

TEST_F(MainWindow, AnEngineThatEndsTurnsSpeechOffAndANewOneIsRegisteredWith) {
    test::UiScript script;
    // Turns the microphone on, then stops the engine. The test expects the microphone off and
    // kNotRegistered, restarts the engine, and waits for its second registration.
    script.onPage<CLXMainDlg>([&](CLXMainDlg& m) { engine.sendLater(m.hwnd(), VXM_MICSTATE, 1); })
        .when([] { return CLXApp::instance().micOn(); }, [&] { engine.stop(); })
        .when([] { return !CLXApp::instance().micOn(); },
              [&] {
                  EXPECT_EQ(CLXApp::instance().engineId(), kNotRegistered);
                  engine.start();
              })
        .when([&] { return engine.registrations() == 2; }, [] {});
    runMain(script);
    EXPECT_EQ(CLXApp::instance().engineId(), 0u);
    // The new engine is told the recognition key as well.
    ASSERT_EQ(engine.hotkeys().size(), 2u);
    EXPECT_EQ(engine.hotkeys().back(), 0xC5u);
}

TEST_F(MainWindow, FillAreaOffersTheTenCommandsRanked) {
    test::UiScript script;
    PhraseList list;
    // The fill-area request shows up as a valid client-state view with command 10, which is then
    // read as a ranked phrase list.
    script.onPage<CLXMainDlg>([&](CLXMainDlg& m) { engine.sendLater(m.hwnd(), VXM_FILLAREA, 0); })
        .when([] { return clientState().view().valid() && clientState().view().command() == 10; },
              [&] { list = readPhraseList(clientState().view()); });
    runMain(script);
    EXPECT_EQ(list.mode, HYPO_MODE_RANKED);
    ASSERT_EQ(list.phrases.size(), 10u);
    EXPECT_EQ(list.phrases[0].text, u"Exit Translator");
    EXPECT_EQ(list.phrases[9].text, u"Google maps");
    EXPECT_EQ(list.phrases[9].phraseId, 328u);
}

TEST_F(MainWindow, ASpokenServiceOpensLikeATapAfterAPauseAndResultsFollowThePageInFront) {
    test::UiScript script;
    std::chrono::steady_clock::time_point said;
    std::chrono::steady_clock::duration delay{};
    script.onPage<CLXMainDlg>([&](CLXMainDlg& m) {
              said = std::chrono::steady_clock::now();
              // The time is taken before the request is queued, so the delay measured also
              // includes the send.
              engine.sendLater(m.hwnd(), VXM_RESULT, 330);  // "Flights service"
          })
        .onPage<CComingSoonPage>([&](CComingSoonPage& page) {
            delay = std::chrono::steady_clock::now() - said;
            EXPECT_EQ(page.title(), "Flights service");
            // While the page is in front its callback gets the results:
            // "Go backward" closes it and does not reach the main window.
            engine.sendLater(mainWindow->hwnd(), VXM_RESULT, 1220);
        })
        .onPage<CLXMainDlg>([&](CLXMainDlg& m) { engine.sendLater(m.hwnd(), VXM_RESULT, 322); })
        .onPage<CComingSoonPage>([&](CComingSoonPage& page) {
            EXPECT_EQ(page.title(), "Lexaro");
            page.endDialog(0);
        })
        .onPage<CLXMainDlg>([](CLXMainDlg&) {});
    EXPECT_EQ(runMain(script), 7);
    // A spoken service opens only after at least 300 ms.
    EXPECT_GE(delay, 300ms);
}

TEST_F(MainWindow, WithoutInterfaceLanguageFilesTheSubmenuHoldsOnlyEnglish) {
    // The next popup gets answer 0, and only what the menu offered is checked.
    menus.chooseNext(0);
    test::UiScript script;
    script.onPage<CLXMainDlg>([](CLXMainDlg& m) { m.postCommand(CLXMainDlg::kMenu); })
        .when([&] { return !menus.shown().empty(); }, [] {});
    runMain(script);
    const MenuItem* languages = submenu(menus.shown()[0], "Interface language");
    ASSERT_NE(languages, nullptr);
    ASSERT_EQ(languages->submenu.size(), 1u);
    EXPECT_EQ(languages->submenu[0].text, "English");
    // English is 31800; files found in the folder follow from 31801, as the next test shows.
    EXPECT_EQ(languages->submenu[0].id, 31800);
    // Without the skin-2 file the skin submenu offers only skin 1, ticked.
    const MenuItem* skins = submenu(menus.shown()[0], "Skin file");
    ASSERT_NE(skins, nullptr);
    ASSERT_EQ(skins->submenu.size(), 1u);
    EXPECT_TRUE(skins->submenu[0].checked);
}

TEST_F(MainWindow, AnInterfaceLanguageFromTheMenuRelabelsTheWindow) {
    // The literal backslash-n in entry 106 must become a line break: uiStrings gives
    // "Main\r\nmenu".
    writeUtf16LeFile(programFolder / "LangTest.txt", u"106.Main\\nmenu\r\n112.Info\r\n243.Lexaro T\r\n", true);
    // 31801 picks the first language file, listed as "Test", its name without "Lang" and ".txt".
    menus.chooseNext(31801);
    test::UiScript script;
    QString menuLabel;
    script.onPage<CLXMainDlg>([](CLXMainDlg& m) { m.postCommand(CLXMainDlg::kMenu); })
        .when([&] { return settings::appSettings().UILangFile == u"LangTest.txt"; },
              [&] {
                  // After the switch, the label of the skinned menu button is read.
                  auto controls = mainWindow->findChildren<SkinnedControl*>();
                  for (auto* c : controls)
                      if (c->commandId() == CLXMainDlg::kMenu) menuLabel = c->text();
              });
    runMain(script);
    EXPECT_EQ(uiStrings().text(106), u"Main\r\nmenu");
    // The line break is split with an optional \r, whichever form the button keeps.
    EXPECT_EQ(menuLabel.split(QRegularExpression("\r?\n")), (QStringList{"Main", "menu"}));
    EXPECT_EQ(menus.shown()[0].find(31801)->text, "Test");
    // The choice is stored.
    EXPECT_EQ(RegKey::open(Hive::LocalMachine, R"(SOFTWARE\Talvenor\Lexaro)")->getString("UILangFile"), u"LangTest.txt");
}

TEST_F(MainWindow, ExitAsksFirstAndYesEndsTheProgram) {
    test::UiScript script;
    // Cancel returns to the main window; the second exit is confirmed with OK.
    script.onPage<CLXMainDlg>([](CLXMainDlg& m) { m.postCommand(CLXMainDlg::kExitButton); })
        .onPage<CConfirmDialog>([](CConfirmDialog& q) {
            EXPECT_EQ(q.title(), "Warning");
            q.postCommand(kIdCancel);
        })
        .onPage<CLXMainDlg>([](CLXMainDlg& m) { m.postCommand(CLXMainDlg::kExitButton); })
        .onPage<CConfirmDialog>([](CConfirmDialog& q) { q.postCommand(kIdOk); });
    CLXMainDlg main;
    mainWindow = &main;
    script.start();
    // With no endDialog(7) step here, the 1 comes from the confirmed exit.
    EXPECT_EQ(CLXApp::instance().runPage(main, main.voiceCallback()), 1);
    EXPECT_FALSE(script.failed()) << script.failure();
}

TEST_F(MainWindow, AboutShowsItsTextWithTheProgramFolder) {
    test::UiScript script;
    QString html;
    script.onPage<CLXMainDlg>([](CLXMainDlg& m) { m.postCommand(CLXMainDlg::kAbout); })
        .onPage<CHtmlDlg>([&](CHtmlDlg& about) {
            html = about.view()->source();
            about.postCommand(kIdOk);
        })
        .onPage<CLXMainDlg>([](CLXMainDlg&) {});
    runMain(script);
    // The ":PATH:" marker in the About text must be replaced by the program folder with a trailing
    // slash.
    EXPECT_FALSE(html.contains(":PATH:"));
    EXPECT_TRUE(html.contains(QString::fromStdString(programFolder.string()) + "/"));
}

TEST_F(MainWindow, MicrophoneStateReachesThePageInFront) {
    test::UiScript script;
    bool micOnSeen = false;
    // The microphone is reported on, then off; each state must reach CLXApp.
    script.onPage<CLXMainDlg>([&](CLXMainDlg& m) { engine.sendLater(m.hwnd(), VXM_MICSTATE, 1); })
        .when([&] { return CLXApp::instance().micOn(); }, [&] { micOnSeen = true; })
        .onPage<CLXMainDlg>([&](CLXMainDlg& m) { engine.sendLater(m.hwnd(), VXM_MICSTATE, 0); })
        .when([&] { return !CLXApp::instance().micOn(); }, [] {});
    runMain(script);
    EXPECT_TRUE(micOnSeen);
}

TEST(StartUp, AnEightHundredPixelScreenTakesTheHighResolutionSkin) {
    test::ensureQtApplication();
    // The settings key is created so loadSettings has one to read.
    auto key = RegKey::create(Hive::LocalMachine, R"(SOFTWARE\Talvenor\Lexaro)");
    CLXApp::instance().loadSettings();
    settings::appSettings().LX_Skin = programDir().u16string() + u"\\LX_skin2.bmp";
    // A screen of 480x800 must swap a chosen LX_skin2.bmp for LX_skin2_L.jpg.
    setenv("LEXARO_SCREEN", "480x800", 1);
    ScriptedMessageBoxes boxes;  // the picture may be missing here; the name is what counts
    CLXApp::instance().loadSkin();
    // Unset right after loadSkin, so later tests see the default screen.
    unsetenv("LEXARO_SCREEN");
    EXPECT_EQ(settings::appSettings().LX_Skin, programDir().u16string() + u"\\LX_skin2_L.jpg");
}

TEST_F(MainWindow, ButtonHotkeysBelongToThePageInFront) {
    test::UiScript script;
    Hwnd holderInPage = 0, holderAfter = 0, pageWindow = 0;
    script.onPage<CLXMainDlg>([&](CLXMainDlg& m) {
              ASSERT_TRUE(hotKeyOf(vk::kDown).has_value());  // "Scroll down" on the joystick
              EXPECT_EQ(hotKeyOf(vk::kDown)->window, m.hwnd());
              EXPECT_EQ(hotKeyOf(vk::kF2)->window, m.hwnd());
              EXPECT_FALSE(hotKeyOf(0xC5).has_value());  // the engine's key is never a hotkey
              // Command 330 opens the flights page, as a tap on that service would.
              m.postCommand(330);
          })
        .onPage<CComingSoonPage>([&](CComingSoonPage& page) {
            pageWindow = page.hwnd();
            // While the page is in front it must hold the kDown hotkey.
            holderInPage = hotKeyOf(vk::kDown) ? hotKeyOf(vk::kDown)->window : 0;
            page.endDialog(0);
        })
        .onPage<CLXMainDlg>([&](CLXMainDlg&) { holderAfter = hotKeyOf(vk::kDown) ? hotKeyOf(vk::kDown)->window : 0; });
    runMain(script);
    EXPECT_EQ(holderInPage, pageWindow);
    EXPECT_NE(holderAfter, 0u);
    EXPECT_NE(holderAfter, pageWindow);
    EXPECT_FALSE(hotKeyOf(vk::kDown).has_value());  // all gone once the window closed
}

TEST_F(MainWindow, ClosingTheDeviceWindowEndsTheProgramEvenWithAPageOpen) {
    test::UiScript script;
    script.onPage<CLXMainDlg>([](CLXMainDlg& m) { m.postCommand(CLXMainDlg::kExitButton); })
        .onPage<CConfirmDialog>([](CConfirmDialog&) { DeviceScreen::instance().close(); })
        // Never ready: if the pages outlive the closed window, the script
        // times out and unwinds them, and the test fails instead of hanging.
        .when([] { return false; }, [] {});
    CLXMainDlg main;
    script.start();
    // The result is not checked; the script must not fail, and no page may stay in front.
    CLXApp::instance().runPage(main, main.voiceCallback());
    EXPECT_FALSE(script.failed()) << "the pages kept running after the device window was closed";
    EXPECT_EQ(test::UiScript::frontPage(), nullptr);
}

TEST_F(MainWindow, TheMicrophoneIndicatorFollowsTheReportedStateNotTheMessageCount) {
    // An engine that was restarted, or died while recording, leaves reports
    // unpaired; each report still says what the microphone is doing.
    test::UiScript script;
    std::vector<bool> seen;
    script.onPage<CLXMainDlg>([&](CLXMainDlg& m) {
        // Reports are sent straight from the test thread. A repeated 1 leaves the microphone on,
        // and a leading 0 leaves it off, so the indicator follows each value rather than toggling.
        for (uint32_t on : {0u, 1u, 1u, 0u}) {
            sendMessage(m.hwnd(), VXM_MICSTATE, on, 0);
            seen.push_back(CLXApp::instance().micOn());
        }
    });
    runMain(script);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false}));
}

TEST_F(MainWindow, AnInterfaceLanguageFileNamedInOtherLetterCaseIsLoadedWhenChosen) {
    // The menu lists "Lang*.txt" in any letter case; choosing one must load
    // that very file, also where file names are case-sensitive.
    writeUtf16LeFile(programFolder / "langTest.TXT", u"106.Hauptmenü\r\n", true);
    menus.chooseNext(31801);
    test::UiScript script;
    script.onPage<CLXMainDlg>([](CLXMainDlg& m) { m.postCommand(CLXMainDlg::kMenu); })
        .when([&] { return !menus.shown().empty() && !settings::appSettings().UILangFile.empty(); }, [] {});
    runMain(script);
    ASSERT_EQ(menus.shown().size(), 1u);
    EXPECT_EQ(menus.shown()[0].find(31801)->text, "Test");
    EXPECT_EQ(uiStrings().text(106), u"Hauptmenü");
}

TEST_F(MainWindow, TheSoftKeysOfTheExitQuestionAnswerIt) {
    // The soft-key bar shows "Yes" and "No" while the question is in front.
    test::UiScript script;
    QString left, right;
    script.onPage<CLXMainDlg>([](CLXMainDlg& m) { m.postCommand(CLXMainDlg::kExitButton); })
        .onPage<CConfirmDialog>([&](CConfirmDialog& q) {
            left = q.softKeyLeft();
            right = q.softKeyRight();
            // F2 answers "No" and returns to the main window; F1 below answers "Yes" and ends
            // runPage with 1.
            test::pressKey(vk::kF2);  // "No"
        })
        .onPage<CLXMainDlg>([](CLXMainDlg& m) { m.postCommand(CLXMainDlg::kExitButton); })
        .onPage<CConfirmDialog>([](CConfirmDialog&) { test::pressKey(vk::kF1); })  // "Yes"
        .when([] { return false; }, [] {});  // the program should have ended before this
    CLXMainDlg main;
    script.start();
    EXPECT_EQ(CLXApp::instance().runPage(main, main.voiceCallback()), 1);
    EXPECT_FALSE(script.failed()) << script.failure();
    EXPECT_EQ(left, "Yes");
    EXPECT_EQ(right, "No");
}
