#pragma once
// The emulated handheld lives in one directory, the device root: its
// registry hives, its documents, its data folder, temporary files and the
// runtime state that programs of the same device share (windows, shared
// areas, key state). LEXARO_HOME names it; by default it is
// $XDG_DATA_HOME/lexaro/device (or ~/.local/share/lexaro/device).
//
// Handheld paths ("\My Documents\x.htm", "Temp\Map.gif", "\Data\a.trp")
// map into the root and never reach the real "/". Paths inside the device
// root or inside the program folder are real paths already and stay as
// they are.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lexaro::platform {

namespace fs = std::filesystem;

// The device root, created on first use. Reads LEXARO_HOME each call so a
// test can point a process at a fresh root before it touches anything.
fs::path deviceRoot();
// The same path, not created: for tidying up after itself, a program that
// ends must not bring back a root that was removed meanwhile.
fs::path deviceRootPath();

// Folders inside the root.
fs::path registryDir();     // registry hives
fs::path documentsDir();    // "\My Documents"
fs::path dataDir();         // "\" and every other absolute handheld path
fs::path tempDir();         // "\Temp" and relative paths starting with Temp
fs::path runtimeDir();      // runtime state of running programs
fs::path runtimePath();     // runtimeDir(), not created

// A stable short text naming this device root; scopes names of shared
// areas and message endpoints so that two devices never meet.
std::string deviceScope();

// The folder of the running executable (with LEXARO_BIN_DIR as an override
// for test programs that act on behalf of the staged programs).
fs::path programDir();
fs::path executablePath();

// Maps a handheld path or a real path to a real path (see above). Both "\"
// and "/" separate. ".." never climbs out of the folder it maps into.
// Components are matched case-insensitively against what exists, as the
// handheld's file system does.
fs::path mapPath(std::string_view path);
fs::path mapPath(std::u16string_view path);

// The real path written back in the handheld's style is not needed: paths
// the programs store (settings, registry) are the real paths mapPath gives.

}  // namespace lexaro::platform
