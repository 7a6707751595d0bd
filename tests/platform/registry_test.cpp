/*
 * Tests the file-backed registry. Each hive is one text file under registryDir, and RegKey reads
 * it, caches it and rewrites it on every change. The tests check several things: values survive
 * the file byte for byte, names match regardless of case but keep their spelling, and enumeration
 * follows a fixed order. They also cover renaming and deleting whole subtrees, concurrent writers
 * in forked processes, damaged or unreadable hive files and failed saves. ProfileStore entries are
 * shown to be ordinary keys under the current user's hive.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/device_root.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/registry_tree.h"
#include "platform/text.h"

using namespace lexaro::platform;

namespace {

// Returns the hive file's whole contents as text.
std::string hiveText(Hive hive) {
    std::ifstream in(registryDir() / hiveFileName(hive));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reparses the hive file so a value is checked as stored, not as cached.
RegistryNode* reparsed(std::unique_ptr<RegistryNode>& holder, Hive hive) {
    // The holder keeps the parsed tree alive, and the returned pointer only borrows it. If parsing
    // fails, the failure is recorded and an empty node stands in, so the caller still gets a
    // non-null root.
    std::string error;
    auto parsed = parseHive(hiveText(hive), &error);
    EXPECT_TRUE(parsed) << error;
    holder = parsed ? std::move(*parsed) : std::make_unique<RegistryNode>();
    return holder.get();
}

}  // namespace

TEST(Registry, EveryTypeRoundTripsThroughTheHiveFile) {
    auto key = RegKey::create(Hive::LocalMachine, R"(SOFTWARE\Talvenor\Test)");
    ASSERT_TRUE(key);
    // The value holds a quote, a backslash, a tab, a newline, a control character and a character
    // outside the BMP. All of them must be escaped in the text file and come back unchanged.
    std::u16string tricky = u"C:\\path \"quoted\"\ttab\nline \u20AC \U0001F600 \u0001 end";
    ASSERT_TRUE(key->setString("Text", tricky));
    ASSERT_TRUE(key->setString("Expand", u"%HOME%\\x", kRegExpandSz));
    ASSERT_TRUE(key->setDword("Hotkey", 0xC5));
    ASSERT_TRUE(key->setBinary("Blob", {0x00, 0xFF, 0x10}));
    ASSERT_TRUE(key->setBinary("Empty", {}));
    // Three raw bytes with no UTF-16 terminator. setValue stores them as they are, without
    // checking that they form text.
    ASSERT_TRUE(key->setValue("Unterminated", kRegSz, {'a', 0, 'b'}));
    // One string "a", then its terminator, then the empty string that ends the list.
    ASSERT_TRUE(key->setValue("Multi", kRegMultiSz, {'a', 0, 0, 0, 0, 0}));
    ASSERT_TRUE(key->setString("", u"default"));

    std::unique_ptr<RegistryNode> holder;
    // Looks the key up in a different case from the one it was created with.
    RegistryNode* node = reparsed(holder, Hive::LocalMachine)->child("SOFTWARE")->child("talvenor")->child("TEST");
    ASSERT_TRUE(node);
    auto fresh = key->values();
    ASSERT_EQ(node->values.size(), fresh.size());
    // The reparsed file must hold the same values, in the same order, as the live key.
    for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(node->values[i], fresh[i]) << fresh[i].name;

    EXPECT_EQ(key->getString("text"), tricky);
    EXPECT_EQ(key->getString("Expand"), u"%HOME%\\x");
    EXPECT_EQ(key->value("Expand")->type, kRegExpandSz);
    EXPECT_EQ(key->getDword("HOTKEY"), 0xC5u);
    EXPECT_EQ(key->getBinary("Blob"), (std::vector<uint8_t>{0x00, 0xFF, 0x10}));
    // The field has no terminator inside it, so getString refuses the value instead of reading
    // past its bytes.
    EXPECT_FALSE(key->getString("Unterminated").has_value());  // not a properly terminated text
    EXPECT_EQ(key->getString(""), u"default");
    // A typed getter refuses a value stored with another type.
    EXPECT_FALSE(key->getDword("Text").has_value());
}

TEST(Registry, TheFileIsReadableText) {
    auto key = RegKey::create(Hive::LocalMachine, R"(SOFTWARE\Talvenor\SpeechEngine)");
    key->setString("Path", u"/opt/lexaro/voxeng");
    key->setDword("Hotkey", 0xC5);
    std::string text = hiveText(Hive::LocalMachine);
    // The expected format is a bracketed key path, then one quoted name per line. A dword is
    // written as eight lower-case hex digits.
    EXPECT_NE(text.find("[SOFTWARE\\Talvenor\\SpeechEngine]\n\"Path\"=\"/opt/lexaro/voxeng\"\n"
                        "\"Hotkey\"=dword:000000c5\n"),
              std::string::npos)
        << text;
}

TEST(Registry, EnumerationIsStable_SubkeysByNameValuesByFirstWrite) {
    auto key = RegKey::create(Hive::LocalMachine, R"(Software\Microsoft\Shell\Keys)");
    for (const char* name : {"40C5", "40c1", "~40c3", "40C2"}) key->createSubkey(name);
    // Subkeys sort by name without regard to case, so 40c1, 40C2, 40C5 come first. "~40c3" comes
    // last because '~' sorts after the digits.
    EXPECT_EQ(key->subkeys(), (std::vector<std::string>{"40c1", "40C2", "40C5", "~40c3"}));
    EXPECT_EQ(key->subkeyAt(3), "~40c3");
    EXPECT_FALSE(key->subkeyAt(4).has_value());

    auto values = RegKey::create(Hive::CurrentUser, "Order");
    for (const char* name : {"zeta", "alpha", "mid"}) values->setDword(name, 1);
    // Rewriting "alpha" keeps it at index 1 instead of moving it to the end.
    values->setDword("alpha", 2);  // rewriting keeps the place
    EXPECT_EQ(values->valueAt(0)->name, "zeta");
    EXPECT_EQ(values->valueAt(1)->name, "alpha");
    EXPECT_EQ(values->valueAt(2)->name, "mid");
    EXPECT_FALSE(values->valueAt(3).has_value());
}

TEST(Registry, RenameMovesValuesAndSubkeysAndRefusesToOverwrite) {
    auto key = RegKey::create(Hive::LocalMachine, R"(Software\Microsoft\Shell\Keys\40c5)");
    key->setString("Name", u"Record");
    key->setString("", u"\\Windows\\voicerec.lnk");
    RegKey::create(Hive::LocalMachine, R"(Software\Microsoft\Shell\Keys\40c5\Child)")->setDword("x", 1);
    RegKey::create(Hive::LocalMachine, R"(Software\Microsoft\Shell\Keys\40c1)");

    // The target differs from the existing 40c1 only in case, so the rename is refused as a
    // collision.
    EXPECT_FALSE(renameKey(Hive::LocalMachine, R"(Software\Microsoft\Shell\Keys\40c5)",
                           R"(Software\Microsoft\Shell\Keys\40C1)"));
    EXPECT_FALSE(renameKey(Hive::LocalMachine, R"(Software\Nothing)", R"(Software\Else)"));
    ASSERT_TRUE(renameKey(Hive::LocalMachine, R"(Software\Microsoft\Shell\Keys\40c5)",
                          R"(Software\Microsoft\Shell\Keys\~40c5)"));
    EXPECT_FALSE(RegKey::open(Hive::LocalMachine, R"(Software\Microsoft\Shell\Keys\40c5)"));
    auto moved = RegKey::open(Hive::LocalMachine, R"(Software\Microsoft\Shell\Keys\~40c5)");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->getString("Name"), u"Record");
    // The subkey and its value moved with the key, and the subkey is found under a lower-case
    // name.
    EXPECT_EQ(moved->openSubkey("child")->getDword("x"), 1u);
}

TEST(Registry, DeletedKeysFailAndDeleteTakesTheSubtree) {
    auto key = RegKey::create(Hive::CurrentUser, R"(A\B\C)");
    ASSERT_TRUE(key);
    // The path is given in lower case, and deleting A\B takes C along with it. The handle to C
    // obtained earlier now reports that the key is gone and refuses writes.
    ASSERT_TRUE(deleteKey(Hive::CurrentUser, "a\\b"));
    EXPECT_FALSE(key->exists());
    EXPECT_FALSE(key->setDword("x", 1));
    EXPECT_FALSE(RegKey::open(Hive::CurrentUser, R"(A\B)"));
    EXPECT_TRUE(RegKey::open(Hive::CurrentUser, "A"));
}

// Two children each write 150 values at once. If a save rewrote the file from a stale copy, one
// child's values would be lost. The final count of 300 shows that every write reached the file.
TEST(Registry, TwoProcessesWritingConcurrentlyLoseNothing) {
    constexpr int kValues = 150;
    RegKey::create(Hive::LocalMachine, "Shared");
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        // Children end with _exit, so they skip the test framework's exit handlers.
        children[c] = fork();
        if (children[c] == 0) {
            auto key = RegKey::open(Hive::LocalMachine, "Shared");
            for (int i = 0; i < kValues; ++i)
                if (!key || !key->setDword("p" + std::to_string(c) + "_" + std::to_string(i), i)) _exit(1);
            _exit(0);
        }
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto key = RegKey::open(Hive::LocalMachine, "Shared");
    ASSERT_EQ(key->values().size(), 2u * kValues);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kValues; ++i)
            EXPECT_EQ(key->getDword("p" + std::to_string(c) + "_" + std::to_string(i)), uint32_t(i));
}

TEST(Registry, ChangesByAnotherProcessAreSeen) {
    auto key = RegKey::create(Hive::LocalMachine, "Seen");
    key->setDword("v", 1);
    // The first read fills the cache. The child then changes the file, and the parent's next read
    // must see 2, so cached values are checked against the file.
    EXPECT_EQ(key->getDword("v"), 1u);  // cached now
    if (pid_t pid = fork(); pid == 0) {
        _exit(RegKey::open(Hive::LocalMachine, "Seen")->setDword("v", 2) ? 0 : 1);
    } else {
        int status;
        waitpid(pid, &status, 0);
    }
    EXPECT_EQ(key->getDword("v"), 2u);
}

TEST(Registry, ADamagedHiveIsReportedAndKeptAside) {
    std::ofstream(registryDir() / "HKCU.reg") << "[Good]\n\"a\"=dword:00000001\n\"broken\"=what\n";
    ScriptedMessageBoxes boxes;
    EXPECT_FALSE(RegKey::open(Hive::CurrentUser, "Good"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.text(0).find("line 3"), std::string::npos) << boxes.text(0);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(registryDir()))
        if (e.path().filename().string().rfind("HKCU.reg.damaged-", 0) == 0) {
            ++aside;
            std::ifstream in(e.path());
            std::string first;
            std::getline(in, first);
            EXPECT_EQ(first, "[Good]");  // kept byte for byte
        }
    EXPECT_EQ(aside, 1);
    // The hive works again afterwards.
    ASSERT_TRUE(RegKey::create(Hive::CurrentUser, "Fresh")->setDword("x", 3));
    EXPECT_EQ(RegKey::open(Hive::CurrentUser, "Fresh")->getDword("x"), 3u);
    // The fresh hive raises no further box.
    EXPECT_EQ(boxes.count(), 1u);
}

TEST(Registry, AFailedSaveLeavesNoTraceOfTheChange) {
    // A directory in the place of the temporary file makes the save fail,
    // even for root. The hive file does not exist yet.
    fs::path blocker = registryDir() / (hiveFileName(Hive::CurrentUser) + ".tmp." + std::to_string(::getpid()));
    ASSERT_TRUE(fs::create_directory(blocker));
    EXPECT_FALSE(RegKey::create(Hive::CurrentUser, "Unsaved"));
    EXPECT_FALSE(RegKey::open(Hive::CurrentUser, "Unsaved"));
    fs::remove(blocker);
    ASSERT_TRUE(RegKey::create(Hive::CurrentUser, "Saved"));
    // The failed change is not kept in the cache, so the later successful save cannot carry
    // "Unsaved" into the file.
    EXPECT_FALSE(RegKey::open(Hive::CurrentUser, "Unsaved"));
    EXPECT_EQ(hiveText(Hive::CurrentUser).find("Unsaved"), std::string::npos);
}

TEST(Registry, AHiveThatCannotBeReadIsNeverOverwritten) {
    const fs::path file = registryDir() / hiveFileName(Hive::CurrentUser);
    const std::string stored = "[Kept]\n\"v\"=dword:00000001\n";
    std::ofstream(file) << stored;
    // Readable by nobody but its folder writable: a save could replace it.
    fs::permissions(file, fs::perms::none);
    fs::permissions(registryDir(), fs::perms::all);
    // The device root is opened to all users for reading and listing, so that the unprivileged
    // child can reach the registry folder.
    fs::permissions(deviceRoot(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    pid_t pid = fork();
    if (pid == 0) {
        // Root reads any file: the child gives that up first.
        if (::geteuid() == 0 && ::setuid(65534) != 0) _exit(3);
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) _exit(3);
        auto key = RegKey::create(Hive::CurrentUser, "New");
        _exit(key && key->setDword("x", 1) ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The owner's rights are restored so the parent can compare the contents and clean up.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "the hive cannot be reached as another user";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save went through over an unread hive";
    EXPECT_EQ(hiveText(Hive::CurrentUser), stored);
}

// A line break in a key name would break the line-based file format. Creating, adding a subkey and
// renaming must all refuse it. The reparsed file must show no stray child, and the existing value
// must stay intact.
TEST(Registry, KeyNamesWithLineBreaksAreRefusedAndTheHiveStaysReadable) {
    auto base = RegKey::create(Hive::LocalMachine, "Names");
    ASSERT_TRUE(base && base->setDword("kept", 7));
    EXPECT_FALSE(RegKey::create(Hive::LocalMachine, "Names\\two\nlines"));
    EXPECT_FALSE(base->createSubkey("line\n"));
    EXPECT_FALSE(renameKey(Hive::LocalMachine, "Names", "Re\nnamed"));
    EXPECT_TRUE(base->subkeys().empty());
    std::unique_ptr<RegistryNode> holder;
    RegistryNode* names = reparsed(holder, Hive::LocalMachine)->child("Names");
    ASSERT_TRUE(names);
    EXPECT_TRUE(names->children.empty());
    EXPECT_EQ(base->getDword("kept"), 7u);
}

TEST(Profile, EntriesLiveUnderTheProgramsSection) {
    ProfileStore profile("LX");
    // A missing entry returns the caller's default.
    EXPECT_EQ(profile.getInt("Favourites", "Count", -5), -5);
    ASSERT_TRUE(profile.writeInt("Favourites", "Count", 3));
    ASSERT_TRUE(profile.writeString("Maps", "History", u"<Paris>;<Rome>;"));
    ASSERT_TRUE(profile.writeBinary("Stats", "Day", {1, 2, 3}));
    EXPECT_EQ(profile.getInt("Favourites", "Count", 0), 3);
    EXPECT_EQ(profile.getString("Maps", "History"), u"<Paris>;<Rome>;");
    EXPECT_EQ(profile.getBinary("Stats", "Day"), (std::vector<uint8_t>{1, 2, 3}));
    // Each section is a key under the current user's Software\Talvenor Lexaro\LX, and integers are
    // stored as dwords.
    auto key = RegKey::open(Hive::CurrentUser, R"(Software\Talvenor Lexaro\LX\Favourites)");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->getDword("Count"), 3u);
}
