/*
 * Checks how interface language files are found in a folder: only regular files shaped like
 * Lang<name>.txt count, the prefix and extension match in any case, and the list is sorted by name
 * and capped. It also checks that menu command ids map back to the same list entries. Each test
 * builds its own folder under the test device root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/strings/interface_languages.h"
#include "platform/text.h"
#include "tests/support/device_fixture.h"

using namespace lexaro::app;
namespace fs = std::filesystem;

namespace {

// Creates the folder, including any missing parents, inside this process's device root, so tests
// never share files.
fs::path makeFolder(const std::string& name) {
    fs::path folder = lexaro::test::testDeviceRoot() / name;
    fs::create_directories(folder);
    return folder;
}

// Only the file's name matters to the listing, so one byte of content is enough.
void touch(const fs::path& path) { std::ofstream(path) << "x"; }

std::vector<std::string> names(const std::vector<InterfaceLanguage>& list) {
    std::vector<std::string> out;
    for (const auto& l : list) out.push_back(lexaro::platform::utf16ToUtf8(l.name));
    return out;
}

// A folder holding only other files and a folder that does not exist both give an empty list, not
// an error.
TEST(InterfaceLanguages, WithoutFilesOnlyEnglishIsOffered) {
    auto folder = makeFolder("empty");
    touch(folder / "English.ld");
    EXPECT_TRUE(listInterfaceLanguages(folder).empty());
    EXPECT_TRUE(listInterfaceLanguages(folder / "missing").empty());
}

// Of these names, "Lang.txt" has no name part, "LangNotes.doc" has the wrong extension, and
// "Other.txt" and "XLangDutch.txt" lack the prefix at the start. The directory named
// LangFolder.txt is not a file, so it does not count either.
TEST(InterfaceLanguages, MatchingFilesAreListedByNameInAStableOrder) {
    auto folder = makeFolder("program");
    for (const char* name : {"LangSpanish.txt", "langfrench.TXT", "LangGerman.txt", "Lang.txt",
                             "LangNotes.doc", "Other.txt", "XLangDutch.txt"}) {
        touch(folder / name);
    }
    fs::create_directories(folder / "LangFolder.txt");

    auto list = listInterfaceLanguages(folder);
    // The expected order ignores case. A plain byte comparison would sort "french" after
    // "Spanish", because uppercase letters come first in ASCII.
    EXPECT_EQ(names(list), (std::vector<std::string>{"french", "German", "Spanish"}));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].file, folder / "langfrench.TXT");

    // The menu command of the n-th entry names that same entry.
    EXPECT_EQ(interfaceLanguageForCommand(list, kCommandFirstInterfaceLanguage + 1), &list[1]);
    EXPECT_EQ(interfaceLanguageForCommand(list, kCommandInterfaceLanguageEnglish), nullptr);
    EXPECT_EQ(interfaceLanguageForCommand(list, kCommandFirstInterfaceLanguage + 3), nullptr);
    // The file name is given back with its original spelling, not the name shown in the menu.
    EXPECT_EQ(interfaceLanguageFileName(list[1]), u"LangGerman.txt");
}

TEST(InterfaceLanguages, NoMoreThanTheMenuCanHoldAreListed) {
    auto folder = makeFolder("many");
    // Creates Lang100 to Lang139, which is 40 files. If the list is kept in order, the last kept
    // name being "135" means the first 36 names survive the cap.
    for (int i = 0; i < 40; ++i) touch(folder / ("Lang" + std::to_string(100 + i) + ".txt"));
    auto list = listInterfaceLanguages(folder);
    ASSERT_EQ(list.size(), kMaxInterfaceLanguageFiles);
    EXPECT_EQ(lexaro::platform::utf16ToUtf8(list.back().name), "135");
}

}  // namespace
