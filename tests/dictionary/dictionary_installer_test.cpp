// Installing the newest numbered dictionary at engine start.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/dictionary/dictionary_installer.h"
#include "engine/dictionary/phs_writer.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

namespace fs = std::filesystem;
using engine::installNewestDictionary;

// Fixture for the dictionary installer. Every test gets a folder of its own, named after the test.
// put writes raw bytes to a file in it, and files reads the whole folder back into a map, so one
// comparison also proves which files were left untouched.
class DictionaryInstaller : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of this test's own: every test of the program shares the root.
        dir_ = testDeviceRoot() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dir_);
    }
    void put(const std::string& name, const std::string& content) {
        std::ofstream(dir_ / name, std::ios::binary) << content;
    }
    // A dictionary holding one word, so that each file's bytes tell which it is.
    static std::string dictionaryOf(const std::string& word) {
        std::string error;
        // buildPhsImage is given one entry for the word. On failure the error is reported and an
        // empty string is returned, so the test goes on and fails on its comparisons.
        auto image = engine::buildPhsImage({{word, {1, 2}, {3, 4}}}, {}, &error);
        EXPECT_TRUE(image) << error;
        return image ? std::string(image->begin(), image->end()) : std::string();
    }
    // Every file of the folder with its content.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> result;
        // Only the folder's own entries are read, without going into subfolders; the map orders
        // them by name, so the order the filesystem lists them in does not matter.
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            result[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return result;
    }
    fs::path dir_;
};

TEST_F(DictionaryInstaller, InstallsTheHighestNumberOnceAndKeepsAMarker) {
    put("r.phs", dictionaryOf("old"));
    put("r5.phs", dictionaryOf("five"));
    put("r7.phs", dictionaryOf("seven"));
    put("notes.txt", "keep");

    EXPECT_TRUE(installNewestDictionary(dir_));
    std::map<std::string, std::string> expected{
        {"r.phs", dictionaryOf("seven")}, {"r5.phs", ""}, {"r7.phs", ""}, {"notes.txt", "keep"}};
    EXPECT_EQ(files(), expected);

    // The next start finds the empty marker and changes nothing.
    EXPECT_FALSE(installNewestDictionary(dir_));
    EXPECT_EQ(files(), expected);
}

TEST_F(DictionaryInstaller, InstallsWithoutAnOldDictionary) {
    put("r3.phs", dictionaryOf("three"));
    EXPECT_TRUE(installNewestDictionary(dir_));
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"r.phs", dictionaryOf("three")}, {"r3.phs", ""}}));
}

TEST_F(DictionaryInstaller, ComparesNumbersNotNames) {
    put("r.phs", dictionaryOf("old"));
    // As text "r10" sorts before "r9", but as numbers 10 beats 9; 12 beats both.
    put("r9.phs", dictionaryOf("nine"));
    put("r10.phs", dictionaryOf("ten"));
    // The number is read even with more of the name after it, as this name shows.
    put("r12.bak.phs", "");  // number 12, already installed
    EXPECT_FALSE(installNewestDictionary(dir_));
    // 12 wins but is empty: the lower ones are cut, nothing is installed.
    EXPECT_EQ(files(), (std::map<std::string, std::string>{
                           {"r.phs", dictionaryOf("old")}, {"r9.phs", ""}, {"r10.phs", ""}, {"r12.bak.phs", ""}}));
}

TEST_F(DictionaryInstaller, MatchesNamesAsTheHandheldDoes) {
    put("r.phs", dictionaryOf("old"));
    // The upper-case name still matches, so names are matched without regard to case.
    put("R4.PHS", dictionaryOf("four"));
    put("rx.phs", "no number");      // reads as 0: neither a winner nor cut
    put("r2.phs.txt", "not a dictionary name");
    put("x5.phs", "not a dictionary name");
    EXPECT_TRUE(installNewestDictionary(dir_));
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"r.phs", dictionaryOf("four")},
                                                           {"R4.PHS", ""},
                                                           {"rx.phs", "no number"},
                                                           {"r2.phs.txt", "not a dictionary name"},
                                                           {"x5.phs", "not a dictionary name"}}));
}

TEST_F(DictionaryInstaller, ABrokenNewDictionaryChangesNothing) {
    const std::string seven = dictionaryOf("seven");
    // Three kinds of damage to the newest file. Each one is tried in a fresh folder, and each must
    // leave every file byte for byte, r5 included, and return false.
    const struct {
        const char* what;
        std::string content;
    } broken[] = {
        {"cut short", seven.substr(0, seven.size() / 2)},
        {"not a dictionary", "seven"},
        {"damaged inside", [&] {
             std::string d = seven;
             // Flips some bits of a byte near the end, keeping the size, so only a check on the
             // content can find it.
             d[d.size() - 3] ^= 0x5A;
             return d;
         }()},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        put("r.phs", dictionaryOf("old"));
        put("r5.phs", dictionaryOf("five"));
        put("r7.phs", c.content);
        const auto before = files();
        EXPECT_FALSE(installNewestDictionary(dir_));
        EXPECT_EQ(files(), before);
        // A good copy put over it installs as usual.
        put("r7.phs", seven);
        EXPECT_TRUE(installNewestDictionary(dir_));
        EXPECT_EQ(files()["r.phs"], seven);
    }
}

TEST_F(DictionaryInstaller, LeavesAFolderWithoutNumberedFilesAlone) {
    EXPECT_FALSE(installNewestDictionary(dir_));
    put("r.phs", dictionaryOf("old"));
    EXPECT_FALSE(installNewestDictionary(dir_));
    // A folder that does not exist also just returns false.
    EXPECT_FALSE(installNewestDictionary(dir_ / "missing"));
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"r.phs", dictionaryOf("old")}}));
}

}  // namespace
}  // namespace lexaro::test
