// The main of every test program: a fresh device root per process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

class DeviceRootEnvironment : public ::testing::Environment {
public:
    // A death test's child runs this program again: it keeps its parent's
    // root (inherited in the environment), which the parent removes.
    explicit DeviceRootEnvironment(bool deathTestChild) : deathTestChild_(deathTestChild) {}

    void SetUp() override {
        if (deathTestChild_) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "lexaro-test-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) {
            root_ = made;
            ::setenv("LEXARO_HOME", made, 1);
            // Programs a test starts inherit this: their message boxes are
            // logged and answered instead of waiting for a hand that never comes.
            ::setenv("LEXARO_MSGBOX_LOG", (root_ / "message-boxes.log").c_str(), 1);
            // Qt's private runtime folder, which a headless shell may lack.
            std::filesystem::path runtime = root_ / "xdg-runtime";
            std::filesystem::create_directories(runtime);
            std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
        }
        ::unsetenv("LEXARO_MSGBOX_ANSWERS");
        ::unsetenv("LEXARO_SCREEN");
        ::unsetenv("LEXARO_PLATFORM");
    }
    void TearDown() override {
        if (root_.empty() || std::getenv("LEXARO_KEEP_TEST_ROOT")) return;
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

private:
    bool deathTestChild_;
    std::filesystem::path root_;
};

}  // namespace

int main(int argc, char** argv) {
    // Headless, and with the staged programs and their data as the program
    // folder, whatever shell the tests are run from.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("LEXARO_BIN_DIR", LEXARO_STAGED_BIN_DIR, 0);
    bool deathTestChild = false;
    for (int i = 1; i < argc; ++i)
        deathTestChild |= std::string_view(argv[i]).starts_with("--gtest_internal_run_death_test");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new DeviceRootEnvironment(deathTestChild));
    return RUN_ALL_TESTS();
}
