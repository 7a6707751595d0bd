#pragma once
// Error reporting of the dictionary library. Every message goes, as 8-bit
// text in the system code page, to the error hook "_HDL_Report_Error@4"
// when the running program exports one (looked up once, in the program's own
// executable only); otherwise it is shown in a message box captioned "VeZir"
// with the stop icon, brought to the foreground.
//
// A program provides the hook by exporting that name as an alias of a plain
// function (the linker keeps it as "_HDL_Report_Error" of version "4"), and
// links with exported symbols (CMake ENABLE_EXPORTS):
//
//   extern "C" void reportError(const char* message) { ... }
//   extern "C" void hook(const char*) __asm__("\"_HDL_Report_Error@4\"")
//       __attribute__((alias("reportError")));
//
// (An asm name on the function body itself breaks when the compiler splits
// off a ".cold" part of the function.)

#include <string_view>

namespace lexaro::engine {

using PhsErrorHook = void (*)(const char* message);

constexpr std::u16string_view kPhsCaption = u"VeZir";

// The running program's hook, or null.
PhsErrorHook phsErrorHook();

void phsReportError(std::u16string_view message);

}  // namespace lexaro::engine
