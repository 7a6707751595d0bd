// Installing the newest numbered dictionary at engine start.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/dictionary/dictionary_installer.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

namespace fs = std::filesystem;
using engine::installNewestDictionary;

class DictionaryInstaller : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testDeviceRoot() / "engine";
        fs::create_directories(dir_);
    }
    void put(const std::string& name, const std::string& content) {
        std::ofstream(dir_ / name, std::ios::binary) << content;
    }
    // Every file of the folder with its content.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> result;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            result[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return result;
    }
    fs::path dir_;
};

TEST_F(DictionaryInstaller, InstallsTheHighestNumberOnceAndKeepsAMarker) {
    put("r.phs", "old");
    put("r5.phs", "five");
    put("r7.phs", "seven");
    put("notes.txt", "keep");

    EXPECT_TRUE(installNewestDictionary(dir_));
    std::map<std::string, std::string> expected{
        {"r.phs", "seven"}, {"r5.phs", ""}, {"r7.phs", ""}, {"notes.txt", "keep"}};
    EXPECT_EQ(files(), expected);

    // The next start finds the empty marker and changes nothing.
    EXPECT_FALSE(installNewestDictionary(dir_));
    EXPECT_EQ(files(), expected);
}

TEST_F(DictionaryInstaller, InstallsWithoutAnOldDictionary) {
    put("r3.phs", "three");
    EXPECT_TRUE(installNewestDictionary(dir_));
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"r.phs", "three"}, {"r3.phs", ""}}));
}

TEST_F(DictionaryInstaller, ComparesNumbersNotNames) {
    put("r.phs", "old");
    put("r9.phs", "nine");
    put("r10.phs", "ten");
    put("r12.bak.phs", "");  // number 12, already installed
    EXPECT_FALSE(installNewestDictionary(dir_));
    // 12 wins but is empty: the lower ones are cut, nothing is installed.
    EXPECT_EQ(files(), (std::map<std::string, std::string>{
                           {"r.phs", "old"}, {"r9.phs", ""}, {"r10.phs", ""}, {"r12.bak.phs", ""}}));
}

TEST_F(DictionaryInstaller, MatchesNamesAsTheHandheldDoes) {
    put("r.phs", "old");
    put("R4.PHS", "four");
    put("rx.phs", "no number");      // reads as 0: neither a winner nor cut
    put("r2.phs.txt", "not a dictionary name");
    put("x5.phs", "not a dictionary name");
    EXPECT_TRUE(installNewestDictionary(dir_));
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"r.phs", "four"},
                                                           {"R4.PHS", ""},
                                                           {"rx.phs", "no number"},
                                                           {"r2.phs.txt", "not a dictionary name"},
                                                           {"x5.phs", "not a dictionary name"}}));
}

TEST_F(DictionaryInstaller, LeavesAFolderWithoutNumberedFilesAlone) {
    EXPECT_FALSE(installNewestDictionary(dir_));
    put("r.phs", "old");
    EXPECT_FALSE(installNewestDictionary(dir_));
    EXPECT_FALSE(installNewestDictionary(dir_ / "missing"));
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"r.phs", "old"}}));
}

}  // namespace
}  // namespace lexaro::test
