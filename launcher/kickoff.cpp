#include "launcher/kickoff.h"

#include <chrono>
#include <thread>

#include "enginelink/engine_registry.h"
#include "enginelink/hypo_protocol.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/window_system.h"

namespace lexaro::launcher {

using namespace lexaro::platform;

int runLauncher(const std::filesystem::path& ownProgram) {
    if (!findWindow(enginelink::kEngineWindowTitle)) {
        // Nothing is shown when the engine cannot be started: the main
        // program finds out when it registers and starts it itself.
        if (auto path = enginelink::readEnginePath()) startProcess(*path);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    std::filesystem::path mainProgram = ownProgram.parent_path() / "LX.exe";
    if (startProcess(mainProgram) <= 0)
        messageBox(u"Cannot start LX.exe, please run it manually", u"Warning", kMbOk);
    return 0;
}

}  // namespace lexaro::launcher
