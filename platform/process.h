#pragma once
// Starting programs. Programs start detached: the starter never waits for
// them and they outlive it. A program named with the handheld's ".exe"
// suffix is found without it ("LX.exe" starts the program "LX").

#include <filesystem>
#include <string>
#include <vector>

namespace lexaro::platform {

// The program file a (possibly handheld-style) path names, or empty.
std::filesystem::path resolveProgram(const std::filesystem::path& program);

// Starts a program with the given arguments; its process id, or -1 when it
// could not be started (missing, not executable).
int startProcess(const std::filesystem::path& program, const std::vector<std::string>& args = {});

// Opens a file the way the handheld's shell does: a program is started; any
// other file is handed to the program registered for its extension under
// HKEY_LOCAL_MACHINE "SOFTWARE\Classes\<.ext>" (default value, a program
// path). True when something was started.
bool shellExecute(const std::filesystem::path& file);

}  // namespace lexaro::platform
