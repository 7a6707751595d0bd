// devicesetup: prepares the emulated device (LEXARO_HOME or the default
// root) for the programs beside this tool.
#include <cstdio>
#include <cstring>

#include "platform/device_root.h"
#include "tools/devicesetup/device_setup.h"

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: devicesetup\n"
                                   "Sets up the device (LEXARO_HOME or the default root) for the programs beside it.\n";
    // Only a lone `--help` prints the usage to stdout and succeeds; any other argument is rejected
    // with exit code 2.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "devicesetup: unknown argument '%s'\n", argv[1]);
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The root is used only to name the device in the messages below.
    const auto root = lexaro::platform::deviceRootPath();
    // setUpDevice returns false only when the speech engine's path cannot be written, so that is
    // the one case that gives exit code 1.
    if (!lexaro::devicesetup::setUpDevice(lexaro::platform::programDir())) {
        std::fprintf(stderr, "devicesetup: cannot write the device's registry in %s\n", root.c_str());
        return 1;
    }
    std::printf("Device ready: %s\n", root.c_str());
    return 0;
}
