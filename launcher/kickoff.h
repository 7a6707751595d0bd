#pragma once
// The launcher's one job: start the speech engine if it is not running,
// then the main program from the launcher's own folder.

#include <filesystem>

namespace lexaro::launcher {

// Runs the launch sequence; `ownProgram` is the launcher's own program file.
// Returns the exit code (always 0: a missing engine is the main program's
// business, a main program that cannot start is shown to the user).
int runLauncher(const std::filesystem::path& ownProgram);

}  // namespace lexaro::launcher
