#pragma once
// UTF-8 / UTF-16 conversions and UTF-16LE byte helpers. Texts inside the
// programs are UTF-16; files and the Linux side speak UTF-8.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexaro::platform {

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// A compile-time friendly shorthand for ASCII literals in UTF-16 code.
inline std::u16string u16(std::string_view utf8) { return utf8ToUtf16(utf8); }

// UTF-16LE bytes <-> text. An odd trailing byte is ignored.
std::u16string utf16FromLeBytes(const uint8_t* bytes, size_t count);
std::vector<uint8_t> utf16ToLeBytes(std::u16string_view text, bool withTerminator);

// Length of a zero-terminated UTF-16 text stored little-endian in a fixed
// field, or nullopt when the field holds no terminator.
std::optional<size_t> terminatedLength(const uint8_t* field, size_t fieldBytes);

// Reads a whole UTF-16LE file, at most maxBytes of it. A byte-order mark is
// kept in the text (callers decide what it means).
std::optional<std::u16string> readUtf16LeFile(const std::filesystem::path& path,
                                              size_t maxBytes = SIZE_MAX);
// Replaces the file whole or, on failure, leaves it as it was.
bool writeUtf16LeFile(const std::filesystem::path& path, std::u16string_view text,
                      bool withByteOrderMark);

// Case folding of ASCII letters only, the way the handheld's narrow-string
// helpers fold plain words.
std::u16string asciiLower(std::u16string_view text);
bool equalsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b);
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b);

}  // namespace lexaro::platform
