// The window toolkit driven headless: modal pages and their controls,
// keys and hotkeys, the navigation bar, popup menus, the HTML viewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <fstream>
#include <thread>

#include "platform/device_root.h"
#include "platform/keys.h"
#include "platform/ui/html_view.h"
#include "platform/ui/popup_menu.h"
#include "tests/support/device_fixture.h"
#include "tests/support/ui_driver.h"

using namespace lexaro;
using namespace lexaro::platform;
using namespace lexaro::platform::ui;

namespace {

// A page that records what reaches it and can open a page above itself.
class ProbePage : public Page {
public:
    // Control ids are what onCommand later receives: the button reports as 5 and the two-row,
    // two-column list as 1012, so the tests can tell which control spoke by the id alone.
    explicit ProbePage(const QString& title) : Page(title) {
        button = new QPushButton("Go", this);
        addControl(5, button);
        list = new QTreeWidget(this);
        list->setColumnCount(2);
        for (const char* row : {"Lexaro", "Maps"}) list->addTopLevelItem(new QTreeWidgetItem({row, "comment"}));
        addControl(1012, list);
    }
    // Every (id, code) pair is appended in arrival order before any handling, so the tests can
    // check both what came and in which order; keys and hotkeys record the same way.
    std::vector<std::pair<uint16_t, uint16_t>> commands;
    std::vector<uint8_t> keys;
    std::vector<int> hotkeys;
    // Runs when command 5 arrives; its return value goes into innerResult, which stays at -100
    // until then, so a script can wait for that change.
    std::function<int()> onFive;
    int innerResult = -100;
    QPushButton* button;
    QTreeWidget* list;

protected:
    // Command 5 with onFive set is consumed here, and 9 ends the modal loop with result 9; all
    // else, including 5 with no onFive, falls through to Page::onCommand.
    bool onCommand(uint16_t id, uint16_t code) override {
        commands.push_back({id, code});
        if (id == 5 && onFive) {
            innerResult = onFive();
            return true;
        }
        if (id == 9) {
            endDialog(9);
            return true;
        }
        return Page::onCommand(id, code);
    }
    void onKeyDown(uint8_t key) override { keys.push_back(key); }
    void onHotKey(int id, uint8_t) override { hotkeys.push_back(id); }
};

class Toolkit : public ::testing::Test {
protected:
    // Each test needs a Qt application in place before it builds any widget.
    void SetUp() override { test::ensureQtApplication(); }
};

}  // namespace

// The tap yields (5, clicked); once that arrives, selecting row 1 and activating it yield the
// list's two notifications, and after three commands the script posts 9, which doModal returns.
TEST_F(Toolkit, ControlsReportAsCommandsAndAPageEndsWithItsResult) {
    ProbePage page("Probe");
    test::UiScript script;
    script.onPage<ProbePage>([](ProbePage& p) { test::tap(p.button); })
        .when([&] { return !page.commands.empty(); },
              [&] {
                  // The current item is set before itemActivated is emitted, which matches the
                  // expected order of selection change first, activation second.
                  page.list->setCurrentItem(page.list->topLevelItem(1));
                  Q_EMIT page.list->itemActivated(page.list->topLevelItem(1), 0);
              })
        .when([&] { return page.commands.size() >= 3; }, [&] { page.postCommand(9); });
    script.start();
    EXPECT_EQ(page.doModal(), 9);
    ASSERT_FALSE(script.failed()) << script.failure();
    ASSERT_GE(page.commands.size(), 3u);
    using Command = std::pair<uint16_t, uint16_t>;
    EXPECT_EQ(page.commands[0], Command(5, kNotifyClicked));
    EXPECT_EQ(page.commands[1], Command(1012, kNotifySelChange));
    EXPECT_EQ(page.commands[2], Command(1012, kNotifyActivate));
}

TEST_F(Toolkit, PagesStackAndTheNavigationBarFollowsTheFrontPage) {
    ProbePage outer("Outer");
    outer.setFullScreen(false);
    QString seenInside, seenSetByOther;
    // Runs inside the outer page's modal loop, so the inner page is a nested modal; its result, 4,
    // becomes outer.innerResult, and the outer script then posts 9.
    outer.onFive = [&] {
        ProbePage inner("Inner");
        inner.setFullScreen(false);
        test::UiScript s;
        std::thread other;
        s.onPage<ProbePage>([&](ProbePage& p) {
             // While the inner page is in front, the navigation bar shows its title, "Inner".
             seenInside = DeviceScreen::instance().navBarText();
             // Another thread (as another program would) sets the page's
             // navigation-bar text while the page runs.
             other = std::thread([h = p.hwnd()] { setNavBarText(h, u"RiRuz: Mic On"); });
         })
            .when([&] { return DeviceScreen::instance().navBarText() == "RiRuz: Mic On"; },
                  [&] {
                      // The other thread is joined before the inner page ends, so it never
                      // outlives the page whose handle it used.
                      seenSetByOther = DeviceScreen::instance().navBarText();
                      other.join();
                      inner.endDialog(4);
                  });
        s.start();
        return inner.doModal();
    };
    test::UiScript script;
    script.onPage<ProbePage>([](ProbePage& p) { p.postCommand(5); })
        .when([&] { return outer.innerResult != -100; }, [&] { outer.postCommand(9); });
    script.start();
    EXPECT_EQ(outer.doModal(), 9);
    EXPECT_EQ(outer.innerResult, 4);
    EXPECT_EQ(seenInside, "Inner");
    EXPECT_EQ(seenSetByOther, "RiRuz: Mic On");
    // With both modal loops returned, no page remains in front.
    EXPECT_EQ(DeviceScreen::instance().frontPage(), nullptr);
}

TEST_F(Toolkit, DeviceButtonsHotkeysAndTheSharedKeyState) {
    ProbePage page("Keys");
    test::UiScript script;
    script.onPage<ProbePage>([&](ProbePage& p) {
              // Down is registered as a hotkey with id kDown, so pressing it reaches onHotKey and
              // not onKeyDown; F2 and the held Record key arrive as keys, giving keys {F2, Record}
              // and hotkeys {kDown}.
              ASSERT_TRUE(registerHotKey(p.hwnd(), vk::kDown, kModWin, vk::kDown));
              test::pressKey(vk::kF2);
              test::pressKey(vk::kDown);
              test::holdKey(vk::kRecord, true);
          })
        .when([&] { return page.keys.size() >= 2 && !page.hotkeys.empty(); },
              [&] {
                  EXPECT_TRUE(isKeyDown(vk::kRecord));  // what the engine reads
                  // The key is released only after its state has been checked, so the final check
                  // below sees the release.
                  test::holdKey(vk::kRecord, false);
                  unregisterHotKey(page.hwnd(), vk::kDown);
                  page.postCommand(9);
              });
    script.start();
    page.doModal();
    ASSERT_FALSE(script.failed()) << script.failure();
    EXPECT_EQ(page.keys, (std::vector<uint8_t>{vk::kF2, vk::kRecord}));
    EXPECT_EQ(page.hotkeys, std::vector<int>{vk::kDown});
    EXPECT_FALSE(isKeyDown(vk::kRecord));
}

TEST_F(Toolkit, MenusAreAnsweredByScriptAndDisabledItemsCannotBeChosen) {
    // Each track call takes the next queued choice; when the queue is empty, track returns 0.
    ScriptedMenus menus;
    PopupMenu languages;
    languages.add(31800, "English", true, true).add(31801, "German");
    PopupMenu menu;
    // The third argument of add is the item's enabled flag and the fourth its checked flag, as the
    // checks on 31800 and 1219 at the end confirm.
    menu.add(32775, "About").addSubmenu("Interface language", languages).add(1219, "Go forward", false);
    menus.chooseNext(31801);
    menus.chooseNext(1219);
    // An id inside a submenu is returned as chosen, the same as a top-level one.
    EXPECT_EQ(menu.track({0, 0}), 31801);
    EXPECT_EQ(menu.track({0, 0}), 0);  // disabled
    EXPECT_EQ(menu.track({0, 0}), 0);  // nothing chosen
    ASSERT_EQ(menus.shown().size(), 3u);
    EXPECT_TRUE(menu.find(31800)->checked);
    EXPECT_FALSE(menu.find(1219)->enabled);
}

TEST_F(Toolkit, HtmlViewReportsTheExactHrefAndLoadsPicturesFromFiles) {
    fs::path picture = deviceRoot() / "pic.png";
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(QString::fromStdString(picture.string()));
    }
    HtmlView view;
    std::vector<QString> clicked;
    view.setLinkHandler([&](const QString& href) { clicked.push_back(href); });
    view.clearSource();
    // links() reports each href exactly as written, with &amp; still encoded, while a click hands
    // the handler the decoded text.
    view.addText("<html><body><a href=\"CMD:guide&amp;x=1\">Guide</a>");
    view.addText(QString("<img src=\"pic.png\"> <a href='../Other Page.htm'>x</a></body></html>"));
    // The base ends in a slash, so the relative "pic.png" resolves inside the device root where
    // the picture was saved.
    view.endOfSource("file://" + QString::fromStdString(deviceRoot().string()) + "/");
    EXPECT_EQ(view.links(), (QStringList{"CMD:guide&amp;x=1", "../Other Page.htm"}));
    // Showing the view and processing events lays the document out, so cursorRect gives screen
    // positions.
    view.resize(240, 200);
    view.show();
    QApplication::processEvents();
    // Tap on the first link where the document laid it out.
    QTextCursor cursor = view.document()->find("Guide");
    QRect where = view.cursorRect(cursor);
    // After find, the cursor sits at the end of the selected word; moving 3 pixels left puts the
    // click on the word itself.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, where.center() - QPoint(3, 0));
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], "CMD:guide&x=1");
    // A valid image resource under the name used in src shows the picture was loaded from the
    // file.
    QVariant image = view.document()->resource(QTextDocument::ImageResource, QUrl("pic.png"));
    EXPECT_TRUE(image.isValid());
}

namespace {

// A page that finds during its initialisation that it has nothing to show.
class GivesUpAtOnce : public Page {
public:
    GivesUpAtOnce() : Page("Gives up") {}
    bool endedModal = false;

protected:
    // The page ends during initialisation, before its modal loop runs; doModal must still return 3
    // and onEndModal must still run.
    void onInitDialog() override { endDialog(3); }
    void onEndModal() override { endedModal = true; }
};

}  // namespace

TEST_F(Toolkit, APageEndedWhileItInitialisesReturnsAtOnce) {
    GivesUpAtOnce page;
    test::UiScript watchdog;  // unwinds the page if it hangs, so the test fails instead
    // The condition is never true, so the script stays waiting for the whole run and reports
    // failure only if it had to unwind the page.
    watchdog.when([] { return false; }, [] {});
    watchdog.start();
    EXPECT_EQ(page.doModal(), 3);
    EXPECT_FALSE(watchdog.failed()) << "the page stayed open after it ended itself";
    EXPECT_TRUE(page.endedModal);
    // After the return the page is no longer running and no page is left in front.
    EXPECT_FALSE(page.running());
    EXPECT_EQ(test::UiScript::frontPage(), nullptr);
}

TEST_F(Toolkit, KeysTypedIntoAWindowOfItsOwnAreNotTakenAsThePagesHotkeys) {
    // A message box is a window of its own: a key there works the box, even
    // while the page behind it holds that key as a hotkey.
    ProbePage page("Behind a box");
    // A separate top-level widget stands in for the message box; its default OK button sets
    // answered when clicked.
    QWidget box;
    auto* answer = new QPushButton("OK", &box);
    answer->setDefault(true);
    bool answered = false;
    QObject::connect(answer, &QPushButton::clicked, [&] { answered = true; });
    test::UiScript script;
    script.onPage<ProbePage>([&](ProbePage& p) {
              // Space is the page's hotkey while the key goes to the box's window; the box must
              // take it and the page must record no hotkey.
              ASSERT_TRUE(registerHotKey(p.hwnd(), vk::kSpace, kModWin, vk::kSpace));
              box.show();
              answer->setFocus();
          })
        .when([&] { return box.isVisible(); },
              [&] { QTest::keyClick(box.windowHandle(), Qt::Key_Space); })
        .then([&] {
            unregisterHotKey(page.hwnd(), vk::kSpace);
            page.postCommand(9);
        });
    script.start();
    page.doModal();
    ASSERT_FALSE(script.failed()) << script.failure();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(page.hotkeys.empty());
}
