#include "engine/dictionary/phs_report.h"

#include <dlfcn.h>
#include <link.h>

#include <string>

#include "platform/codepage.h"
#include "platform/message_box.h"

namespace lexaro::engine {

namespace {

// The symbol as the program's exports spell it. An ELF linker turns a
// defined symbol "name@4" into "name" of version "4", so both spellings are
// tried.
constexpr const char* kHookSymbol = "_HDL_Report_Error@4";
constexpr const char* kHookName = "_HDL_Report_Error";
constexpr const char* kHookVersion = "4";

PhsErrorHook findHook() {
    void* self = ::dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
    if (!self) return nullptr;
    void* symbol = ::dlsym(self, kHookSymbol);
    if (!symbol) symbol = ::dlvsym(self, kHookName, kHookVersion);
    // Only the program's own executable counts, not a library it loads.
    if (symbol) {
        link_map* program = nullptr;
        link_map* owner = nullptr;
        Dl_info info;
        if (::dlinfo(self, RTLD_DI_LINKMAP, &program) != 0 ||
            !::dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != program)
            symbol = nullptr;
    }
    ::dlclose(self);
    return reinterpret_cast<PhsErrorHook>(symbol);
}

}  // namespace

PhsErrorHook phsErrorHook() {
    static const PhsErrorHook hook = findHook();
    return hook;
}

void phsReportError(std::u16string_view message) {
    if (PhsErrorHook hook = phsErrorHook()) {
        std::string text = platform::utf16ToAnsi(message);
        hook(text.c_str());
        return;
    }
    platform::messageBox(message, kPhsCaption,
                         platform::kMbOk | platform::kMbIconStop | platform::kMbSetForeground);
}

}  // namespace lexaro::engine
