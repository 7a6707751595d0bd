#pragma once
// Messages the platform tests exchange with their peer program.
#include <cstdint>

#include "platform/messages.h"

namespace lexaro::test::peer {
constexpr uint32_t kAdd = lexaro::platform::WM_USER + 0x100;           // returns w + l
constexpr uint32_t kSendBack = lexaro::platform::WM_USER + 0x101;      // sends kAdd(l, 1000) to window w, returns result + 1
constexpr uint32_t kPostToThread = lexaro::platform::WM_USER + 0x102;  // posts kThreadNote(l) to thread w
constexpr uint32_t kThreadNote = lexaro::platform::WM_USER + 0x103;
constexpr uint32_t kSetNavBar = lexaro::platform::WM_USER + 0x104;     // sets window w's navigation-bar text
constexpr uint32_t kSlow = lexaro::platform::WM_USER + 0x105;          // sleeps w ms, returns 7
}  // namespace lexaro::test::peer
