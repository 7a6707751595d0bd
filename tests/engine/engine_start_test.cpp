// voxeng started from a folder whose data is missing or damaged: it shows
// what is wrong and ends with the code its callers rely on, leaving the
// shell's buttons as they were.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <sstream>

#include "enginelink/hypo_protocol.h"
#include "platform/device_root.h"
#include "platform/registry.h"
#include "platform/window_system.h"
#include "tests/support/device_fixture.h"

using namespace lexaro;
using namespace lexaro::platform;

namespace {

struct StartCase {
    const char* name;
    std::vector<const char*> copied;  // data files copied beside the engine
    const char* damaged;              // a copied file cut short, or null
    int exitCode;
    const char* message;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class EngineStart : public ::testing::TestWithParam<StartCase> {};

}  // namespace

TEST_P(EngineStart, EndsWithItsCodeAndLeavesTheButtonsAlone) {
    const StartCase& c = GetParam();
    fs::path folder = deviceRoot() / "engine";
    fs::create_directories(folder);
    fs::copy_file(test::binDir() / "voxeng", folder / "voxeng");
    for (const char* file : c.copied) fs::copy_file(test::binDir() / file, folder / file);
    if (c.damaged) fs::resize_file(folder / c.damaged, fs::file_size(folder / c.damaged) / 2);
    RegKey::create(Hive::LocalMachine, R"(Software\Microsoft\Shell\Keys\40C5)")->setString("Name", u"Record");

    // The engine's data folder is its own folder, not the staged programs'.
    test::ChildProcess engine(folder / "voxeng", {}, {"LEXARO_BIN_DIR="});
    EXPECT_EQ(engine.wait(), c.exitCode);

    std::ifstream log(std::getenv("LEXARO_MSGBOX_LOG"));
    std::stringstream boxes;
    boxes << log.rdbuf();
    EXPECT_NE(boxes.str().find(c.message), std::string::npos) << boxes.str();
    EXPECT_TRUE(RegKey::open(Hive::LocalMachine, R"(Software\Microsoft\Shell\Keys\40c5)"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineStart,
    ::testing::Values(StartCase{"NoDictionary", {}, nullptr, 254, "caption=VeZir"},
                      StartCase{"DamagedDictionary", {"r.phs"}, "r.phs", 254, "caption=VeZir"},
                      StartCase{"NoModels", {"r.phs"}, nullptr, 1, "Input models file  was not found or damage."},
                      StartCase{"DamagedModels", {"r.phs", "cd.hmm", "cd1.hmm"}, "cd1.hmm", 1,
                                "Input models file  was not found or damage."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EngineStop, ASignalEndsItAsItsCloseButtonDoesAndTheKeyGoesBack) {
    const char* recordKey = R"(Software\Microsoft\Shell\Keys\40C5)";
    RegKey::create(Hive::LocalMachine, recordKey)->setString("Name", u"Record");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        test::ChildProcess engine(test::binDir() / "voxeng", {});
        ASSERT_TRUE(test::waitUntil([] { return findWindow(enginelink::kEngineWindowTitle) != 0; }));
        EXPECT_FALSE(RegKey::open(Hive::LocalMachine, recordKey));  // taken while it runs
        ::kill(engine.pid(), signal);
        EXPECT_EQ(engine.wait(), 0);
        EXPECT_TRUE(RegKey::open(Hive::LocalMachine, recordKey));
        EXPECT_EQ(findWindow(enginelink::kEngineWindowTitle), 0u);
    }
}
