// Message boxes, process start, screen and device identity.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/device.h"
#include "platform/device_root.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "tests/support/device_fixture.h"

using namespace lexaro::platform;
using namespace lexaro::test;

// ScriptedMessageBoxes records every box and returns queued answers. A box with no queued answer
// returns its default button: Ok for an Ok box, and the second button (No) when kMbDefButton2 is
// set.
TEST(MessageBoxes, ScriptAnswersAndRecordsEveryBox) {
    ScriptedMessageBoxes boxes;
    boxes.answerNext(kIdNo);
    EXPECT_EQ(messageBox(u"Are you sure to restore default options", u"Set defaults",
                         kMbYesNo | kMbIconQuestion),
              kIdNo);
    EXPECT_EQ(messageBox(u"Cannot start speech engine", u"Error:", kMbOk | kMbIconExclamation), kIdOk);
    EXPECT_EQ(messageBox(u"Exit?", u"Warning", kMbYesNo | kMbDefButton2), kIdNo);  // unscripted: default
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.caption(0), "Set defaults");
    // icon() gives only the icon bits of the flags the box was shown with.
    EXPECT_EQ(boxes.shown()[0].icon(), kMbIconQuestion);
    EXPECT_EQ(boxes.text(1), "Cannot start speech engine");
}

// Boxes from another program go through environment variables instead. LEXARO_MSGBOX_LOG receives
// one tab-separated line per box, with a newline in the text written as "\n".
// LEXARO_MSGBOX_ANSWERS supplies one answer per line. Once the answers run out, the default first
// button, Yes, is returned.
TEST(MessageBoxes, AnotherProgramsBoxesGoToTheLogAndTakeScriptedAnswers) {
    auto log = deviceRoot() / "boxes.log";
    auto answers = deviceRoot() / "answers.txt";
    std::ofstream(answers) << "no\nyes\n";
    setenv("LEXARO_MSGBOX_LOG", log.c_str(), 1);
    setenv("LEXARO_MSGBOX_ANSWERS", answers.c_str(), 1);
    EXPECT_EQ(messageBox(u"first\nline", u"Q", kMbYesNo), kIdNo);
    EXPECT_EQ(messageBox(u"second", u"Q", kMbYesNo), kIdYes);
    EXPECT_EQ(messageBox(u"third", u"Q", kMbYesNo), kIdYes);  // script used up: default
    unsetenv("LEXARO_MSGBOX_LOG");
    unsetenv("LEXARO_MSGBOX_ANSWERS");
    std::ifstream in(log);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "caption=Q\ttext=first\\nline\tflags=4");
}

TEST(Processes, StartResolvesHandheldNamesAndReportsFailure) {
    auto script = deviceRoot() / "tool";
    auto marker = deviceRoot() / "ran";
    std::ofstream(script) << "#!/bin/sh\necho \"$1\" > '" << marker.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    // The file on disk is "tool", so the ".exe" of the handheld name is resolved to it. A started
    // process returns a positive value. The script writes its first argument to the marker file,
    // and waitUntil polls until the marker exists.
    EXPECT_GT(startProcess(deviceRoot() / "tool.exe", {"hello"}), 0);
    ASSERT_TRUE(waitUntil([&] { return fs::exists(marker) && fs::file_size(marker) > 0; }));
    std::ifstream in(marker);
    std::string word;
    in >> word;
    EXPECT_EQ(word, "hello");
    EXPECT_EQ(startProcess(deviceRoot() / "missing.exe"), -1);
    std::ofstream(deviceRoot() / "plain.txt") << "x";
    // An existing file that is not a program fails with -1, as a missing file does.
    EXPECT_EQ(startProcess(deviceRoot() / "plain.txt"), -1);  // not a program
}

TEST(Processes, ShellExecuteUsesTheRegisteredHandler) {
    auto handler = deviceRoot() / "installer";
    auto marker = deviceRoot() / "installed";
    std::ofstream(handler) << "#!/bin/sh\necho \"$1\" > '" << marker.string() << "'\n";
    fs::permissions(handler, fs::perms::owner_all);
    auto cab = deviceRoot() / "French.cab";
    std::ofstream(cab) << "x";
    // With no handler registered for ".cab", opening the file fails.
    EXPECT_FALSE(shellExecute(cab));
    // The default value of SOFTWARE\Classes\.cab names the program that shellExecute runs with the
    // file as its argument.
    RegKey::create(Hive::LocalMachine, R"(SOFTWARE\Classes\.cab)")->setString("", handler.u16string());
    EXPECT_TRUE(shellExecute(cab));
    ASSERT_TRUE(waitUntil([&] { return fs::exists(marker) && fs::file_size(marker) > 0; }));
}

TEST(Device, ScreenSettingsAndOverrides) {
    auto c = screenConfig();
    // Without a saved setting, the screen is 240 by 320 and the platform is PocketPC.
    EXPECT_EQ(c.width, 240);
    EXPECT_EQ(c.height, 320);
    EXPECT_EQ(c.platform, u"PocketPC");
    ASSERT_TRUE(saveScreenConfig({480, 640, u"PocketPC"}));
    EXPECT_EQ(screenConfig().width, 480);
    setenv("LEXARO_SCREEN", "320x240", 1);
    setenv("LEXARO_PLATFORM", "Smartphone", 1);
    // LEXARO_SCREEN ("WxH") and LEXARO_PLATFORM override the saved setting. They are unset
    // afterwards so that later tests see the saved value.
    EXPECT_EQ(screenConfig().width, 320);
    EXPECT_EQ(screenConfig().platform, u"Smartphone");
    unsetenv("LEXARO_SCREEN");
    unsetenv("LEXARO_PLATFORM");
}

TEST(Device, IdentifierIsStableAndNotEmpty) {
    auto a = deviceIdentifier();
    auto b = deviceIdentifier();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->presetId, b->presetId);
    EXPECT_EQ(a->platformId, b->platformId);
    // The identifier is the same on every call. Its preset part is eight characters and differs
    // from the platform part.
    EXPECT_EQ(a->presetId.size(), 8u);
    EXPECT_NE(a->presetId, a->platformId);
}
