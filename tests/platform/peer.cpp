// A second program of the device for the platform's cross-process tests.
//   platform_peer serve TITLE     a top-level window that answers the
//                                 test messages below until WM_CLOSE
//   platform_peer area NAME BYTE  writes BYTE at offset 0..15 of the shared
//                                 area NAME (4096 bytes), then waits for
//                                 stdin to close
//   platform_peer key VK          holds key VK down, then exits
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/keys.h"
#include "platform/shared_memory.h"
#include "platform/text.h"
#include "platform/window_system.h"
#include "tests/platform/peer_messages.h"

using namespace lexaro::platform;
using namespace lexaro::test::peer;

namespace {

int serve(const std::string& title) {
    Hwnd self = 0;
    self = createWindow(
        [&self](Hwnd, uint32_t msg, uint32_t w, uint32_t l) -> int32_t {
            switch (msg) {
                case kAdd: return static_cast<int32_t>(w + l);
                case kSendBack: {
                    // Calls back into the sender while the sender waits.
                    auto r = sendMessage(w, kAdd, l, 1000);
                    return r ? *r + 1 : -1;
                }
                case kPostToThread: return postThreadMessage(w, kThreadNote, l, 0) ? 1 : 0;
                case kSetNavBar: return setNavBarText(w, u"RiRuz: Mic On") ? 1 : 0;
                case kSlow: usleep(w * 1000); return 7;
                case WM_CLOSE: postQuitMessage(0); return 0;
                default: return 0;
            }
        },
        utf8ToUtf16(title), true);
    Msg m;
    while (getMessage(m)) dispatchMessage(m);
    destroyWindow(self);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string cmd = argv[1];
    if (cmd == "serve" && argc == 3) return serve(argv[2]);
    if (cmd == "area" && argc == 4) {
        auto area = SharedArea::openOrCreate(argv[2], 4096);
        if (!area) return 1;
        for (int i = 0; i < 16; ++i) area->data()[i] = static_cast<uint8_t>(std::atoi(argv[3]));
        std::puts("written");
        std::fflush(stdout);
        char buf[16];
        while (read(0, buf, sizeof buf) > 0) {
        }
        return 0;
    }
    if (cmd == "key" && argc == 3) {
        setKeyDown(static_cast<uint8_t>(std::atoi(argv[2])), true);
        return 0;
    }
    return 2;
}
