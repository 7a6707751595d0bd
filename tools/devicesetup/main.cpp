// devicesetup: prepares the emulated device (LEXARO_HOME or the default
// root) for the programs beside this tool.
#include <cstdio>

#include "platform/device_root.h"
#include "tools/devicesetup/device_setup.h"

int main() {
    lexaro::devicesetup::setUpDevice(lexaro::platform::programDir());
    std::printf("Device ready: %s\n", lexaro::platform::deviceRoot().c_str());
    return 0;
}
