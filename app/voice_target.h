#pragma once
// The page that receives the speech engine's messages: the page in front
// and its voice callback. The callback takes (page, code): code 0xFFFFFFFF
// asks the page to fill the engine's shared area now; any other code is an
// engine result (a phrase or command id, or a status code).

#include <cstdint>
#include <functional>

namespace lexaro::platform::ui {
class Page;
}

namespace lexaro::app {

using VoiceCallback = std::function<uint32_t(platform::ui::Page* page, uint32_t code)>;

struct VoiceTarget {
    platform::ui::Page* page = nullptr;
    VoiceCallback callback;
};

}  // namespace lexaro::app
