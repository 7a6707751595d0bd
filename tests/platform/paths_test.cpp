/*
 * Tests how handheld-style paths (backslashes, any letter case, rooted at "\") map onto the device
 * root that LEXARO_HOME names. My Documents and Temp land on their own folders, and other names go
 * under data. No input may reach outside the device root or the program folder, including "..",
 * absolute host paths or an embedded NUL. The helper inside decides containment from the path text
 * alone, so it also works for paths that do not exist. Existing files are found whatever the case
 * of the request.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/device_root.h"

using namespace lexaro::platform;

namespace {
// Normalizes both paths and takes p relative to base. An empty result (paths that cannot be
// related) or one starting with ".." counts as outside. For example, root/data/x gives "data/x"
// and is inside, while root/../etc gives "../etc" and is outside. p equal to base gives "." and
// counts as inside.
bool inside(const fs::path& p, const fs::path& base) {
    auto rel = p.lexically_normal().lexically_relative(base.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}
}  // namespace

TEST(DeviceRoot, FollowsLexaroHomeAndHasItsFolders) {
    fs::path root = deviceRoot();
    // weakly_canonical resolves links and "." parts in LEXARO_HOME, so deviceRoot() must return
    // the same canonical form.
    EXPECT_EQ(root, fs::weakly_canonical(std::getenv("LEXARO_HOME")));
    // Every standard folder must already exist and lie below the root.
    for (const auto& dir : {registryDir(), documentsDir(), dataDir(), tempDir(), runtimeDir()}) {
        EXPECT_TRUE(inside(dir, root)) << dir;
        EXPECT_TRUE(fs::is_directory(dir)) << dir;
    }
}

struct PathCase {
    const char* handheld;
    const char* expectedUnderRoot;  // relative to the device root
};

// Shows the handheld path in test names and failure messages instead of the struct's raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.handheld; }

class HandheldPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(HandheldPaths, MapIntoTheDeviceRoot) {
    const auto& c = GetParam();
    // The expected path is built from deviceRoot(), so the cases hold for any LEXARO_HOME.
    EXPECT_EQ(mapPath(std::string_view(c.handheld)), deviceRoot() / c.expectedUnderRoot) << c.handheld;
}

// "\my documents" is respelled "My Documents", and "\" alone maps to data. ".." that would climb
// past the root stops at data, so "\My Documents\..\..\..\x" gives data/x. "." parts and doubled
// separators collapse.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandheldPaths,
    ::testing::Values(PathCase{R"(\My Documents\flight.htm)", "My Documents/flight.htm"},
                      PathCase{R"(\my documents\a\b.txt)", "My Documents/a/b.txt"},
                      PathCase{R"(Temp\Map.gif)", "Temp/Map.gif"},
                      PathCase{R"(\Temp\Map.gif)", "Temp/Map.gif"},
                      PathCase{R"(\)", "data"},
                      PathCase{R"(\Storage Card\Guides\Paris.trp)", "data/Storage Card/Guides/Paris.trp"},
                      PathCase{"/etc/passwd", "data/etc/passwd"},
                      PathCase{R"(\..\..\..\etc\passwd)", "data/etc/passwd"},
                      PathCase{R"(\My Documents\..\..\..\x)", "data/x"},
                      PathCase{"a/./b//c", "data/a/b/c"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DevicePaths, NoHandheldPathEverLeavesTheDeviceRoot) {
    for (const char* p : {"..", "../..", R"(..\..\tmp)", "/", "//", R"(\\server\share)", "/proc/self/environ",
                          R"(Temp\..\..\..)", "~/x", "\\.\\..\\..\\"}) {
        // Each input must land below the device root, or on the data folder itself.
        EXPECT_TRUE(inside(mapPath(std::string_view(p)), deviceRoot()) || mapPath(std::string_view(p)) == dataDir())
            << p << " -> " << mapPath(std::string_view(p));
    }
}

TEST(DevicePaths, RealPathsOfTheDeviceAndTheProgramFolderStay) {
    fs::path inRoot = documentsDir() / "x.htm";
    // A real path already inside the device root is returned unchanged instead of being placed
    // under data.
    EXPECT_EQ(mapPath(inRoot.string()), inRoot);
    // Settings build program-folder paths with a backslash.
    std::string skin = programDir().string() + "\\LX_skin1.bmp";
    // The backslash before the file name becomes a host separator.
    EXPECT_EQ(mapPath(std::string_view(skin)), programDir() / "LX_skin1.bmp");
}

TEST(DevicePaths, ExistingNamesMatchWithoutRegardToCase) {
    fs::create_directories(dataDir() / "Guides");
    std::ofstream(dataDir() / "Guides" / "Paris.TRP") << "x";
    // The lower-case request resolves to the spelling the file has on disk.
    EXPECT_EQ(mapPath(std::string_view(R"(\guides\paris.trp)")), dataDir() / "Guides" / "Paris.TRP");
}

// The system reads a path only up to its first NUL, so a NUL must not hide
// a ".." from the mapping: "<root>/..\0x" would otherwise be taken for a
// name inside the root and open the folder above it.
TEST(DevicePaths, ANulEndsThePath) {
    using namespace std::string_literals;
    // Each case hides a ".." just before a NUL, or a NUL just after one.
    const std::string cases[] = {
        deviceRoot().string() + "/..\0x"s,
        deviceRoot().string() + "/data/../..\0/x"s,
        programDir().string() + "/..\0"s,
        "\\My Documents\\..\\..\0"s,
    };
    for (const auto& p : cases) {
        // c_str() stops at the first NUL, just as a system call reading the mapped path would.
        fs::path seen = mapPath(std::string_view(p)).c_str();  // what open() gets
        EXPECT_TRUE(inside(seen, deviceRoot()) || inside(seen, programDir())) << seen;
    }
    // Everything after the NUL is dropped, so ".exe" never becomes part of the name.
    EXPECT_EQ(mapPath(std::string_view("\\notes.txt\0.exe"s)), dataDir() / "notes.txt");
}
