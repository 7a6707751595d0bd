#pragma once
// First-start setup of an emulated device, as the handheld's installer and
// its factory image would leave it: where the speech engine is, the shell's
// hardware-button registrations, and the installed language packs. Running
// it again keeps what the user changed and refreshes only the paths of the
// programs (so a rebuilt or moved checkout keeps working).

#include <filesystem>

namespace lexaro::devicesetup {

// Sets the device up for the programs in `programDir`. False when the
// device's registry cannot be written.
bool setUpDevice(const std::filesystem::path& programDir);

// The pieces, for tests that want only some of them.
bool registerSpeechEngine(const std::filesystem::path& programDir);
void seedShellKeys();

}  // namespace lexaro::devicesetup
