// Kickoff started as a program of its own, beside stand-ins for LX and the
// engine that leave a mark when they run.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "enginelink/hypo_protocol.h"
#include "platform/device_root.h"
#include "platform/registry.h"
#include "platform/window_system.h"
#include "tests/support/device_fixture.h"

using namespace lexaro;
using namespace lexaro::platform;
using namespace std::chrono_literals;

namespace {

// One launch situation: whether an engine window exists, whether the engine's Path is in the
// registry, whether LX exists, and which programs should then run.
struct LaunchCase {
    const char* name;
    bool engineRunning;
    bool enginePathSet;
    bool mainProgramPresent;
    bool expectEngineStarted;
    bool expectMainStarted;
};

void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

// Writes a shell script that only creates the marker file, with owner-only permissions so it can
// be executed.
void writeMarkerProgram(const fs::path& program, const fs::path& marker) {
    std::ofstream(program) << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
}

class Kickoff : public ::testing::TestWithParam<LaunchCase> {};

}  // namespace

// An engine that is already running is imitated by a window with the engine's title. In every case
// Kickoff must exit with 0 and take at least 300 ms.
TEST_P(Kickoff, StartsTheEngineOnlyWhenNeededAndThenTheMainProgram) {
    const auto& c = GetParam();
    fs::path folder = deviceRoot() / "programs";
    fs::create_directories(folder);
    fs::copy_file(test::binDir() / "Kickoff", folder / "Kickoff");
    fs::path engineMark = deviceRoot() / "engine-ran", mainMark = deviceRoot() / "main-ran";
    writeMarkerProgram(folder / "voxeng", engineMark);
    if (c.mainProgramPresent) writeMarkerProgram(folder / "LX", mainMark);
    if (c.enginePathSet)
        RegKey::create(Hive::LocalMachine, enginelink::kEngineRegistryKey)->setString("Path", (folder / "voxeng").u16string());
    Hwnd engine = 0;
    if (c.engineRunning) engine = createWindow([](Hwnd, uint32_t, uint32_t, uint32_t) { return 0; }, enginelink::kEngineWindowTitle);

    fs::path boxes = deviceRoot() / "boxes.log";
    auto start = std::chrono::steady_clock::now();
    // Kickoff's message boxes go to this log so the warning text can be checked.
    test::ChildProcess kickoff(folder / "Kickoff", {}, {"LEXARO_MSGBOX_LOG=" + boxes.string()});
    EXPECT_EQ(kickoff.wait(), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);

    if (c.expectMainStarted) {
        EXPECT_TRUE(test::waitUntil([&] { return fs::exists(mainMark); }));
    }
    if (c.expectEngineStarted) {
        EXPECT_TRUE(test::waitUntil([&] { return fs::exists(engineMark); }));
    }
    // This wait follows the positive checks, so a program that starts late is still caught by the
    // negative checks below.
    std::this_thread::sleep_for(100ms);  // anything that should not start has had its chance
    EXPECT_EQ(fs::exists(engineMark), c.expectEngineStarted);
    EXPECT_EQ(fs::exists(mainMark), c.expectMainStarted);

    std::ifstream log(boxes);
    std::string line;
    std::getline(log, line);
    // When LX exists no box is shown; otherwise the first box must be this exact warning line.
    if (c.mainProgramPresent) {
        EXPECT_TRUE(line.empty()) << line;
    } else {
        EXPECT_EQ(line, "caption=Warning\ttext=Cannot start LX.exe, please run it manually\tflags=0");
    }
    if (engine) destroyWindow(engine);
}

// The engine is started only when no engine window exists and Path is set. LX is started whenever
// it exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, Kickoff,
    ::testing::Values(LaunchCase{"EngineRunning", true, true, true, false, true},
                      LaunchCase{"EngineNotRunning", false, true, true, true, true},
                      LaunchCase{"NoEnginePath", false, false, true, false, true},
                      LaunchCase{"NoMainProgram", false, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });
