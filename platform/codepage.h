#pragma once
// 8-bit code pages <-> UTF-16 through iconv. The system (ANSI) page is 1252
// and the OEM page 437 unless the device's registry says otherwise
// (HKEY_LOCAL_MACHINE "SYSTEM\CurrentControlSet\Control\Nls\CodePage",
// string values "ACP" and "OEMCP", as the handheld keeps them).

#include <optional>
#include <string>
#include <string_view>

namespace lexaro::platform {

constexpr int kCodePageUtf8 = 65001;

// The iconv name of a Windows code page number, or empty when unknown.
std::string iconvNameOf(int codePage);

// Code page number of a charset name as HTML and guide files declare it
// ("windows-1251", "shift_jis", "utf-8", ...), or 0 when unknown.
int codePageOfCharset(std::string_view charset);

int ansiCodePage();
int oemCodePage();

// Conversions. Bytes that the page cannot map become U+FFFD (to UTF-16) or
// '?' (from UTF-16), one '?' per character; `lossless` reports whether that
// happened. An unknown page converts as 1252 and is never lossless.
std::u16string toUtf16(std::string_view bytes, int codePage, bool* lossless = nullptr);
std::string fromUtf16(std::u16string_view text, int codePage, bool* lossless = nullptr);

inline std::u16string ansiToUtf16(std::string_view bytes) { return toUtf16(bytes, ansiCodePage()); }
inline std::string utf16ToAnsi(std::u16string_view text) { return fromUtf16(text, ansiCodePage()); }
inline std::u16string oemToUtf16(std::string_view bytes) { return toUtf16(bytes, oemCodePage()); }
inline std::string utf16ToOem(std::u16string_view text) { return fromUtf16(text, oemCodePage()); }

}  // namespace lexaro::platform
