/*
 * Converts between UTF-8 and UTF-16, and between UTF-16 text and its little-endian bytes, with
 * whole-file reading and atomic writing built on those, plus case folding of ASCII letters only.
 * Malformed UTF-8 and unpaired UTF-16 surrogates each become U+FFFD instead of failing, so every
 * conversion returns some text.
 */
#include "platform/text.h"

#include "platform/whole_file.h"

namespace lexaro::platform {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Encodes one code point in one to four bytes chosen by its range; U+00E9 gives 0xC3 0xA9. Its
// caller never passes a surrogate or anything above 0x10FFFF.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

std::u16string utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // Never more UTF-16 units than UTF-8 bytes: a four-byte sequence yields only two units.
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        auto b = static_cast<unsigned char>(in[i]);
        char32_t cp;
        size_t extra;
        if (b < 0x80) {
            cp = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            // A stray continuation byte or a byte 0xF8 to 0xFF as lead costs one replacement;
            // decoding resumes at the next byte.
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        // All `extra` continuation bytes must lie inside the input.
        bool ok = i + extra < in.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(in[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        // A broken or truncated sequence costs only its lead byte; the bytes after it are decoded
        // afresh, so "E2 41" gives U+FFFD then 'A'.
        if (!ok) {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        i += extra + 1;
        // Overlong forms would smuggle "/" or NUL past checks made on the
        // bytes; encoded surrogates would leave half a pair in the text.
        static constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
        // kShortest[extra] is the smallest value that needs that many bytes: C0 80 decodes to 0,
        // below 0x80, and is replaced.
        bool invalid = cp < kShortest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
        if (invalid) {
            out += static_cast<char16_t>(kReplacement);
        } else if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving 0xD83D and
            // 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        // Only a high surrogate directly followed by a low one forms a pair; ++i consumes the low
        // half.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
            in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::u16string utf16FromLeBytes(const uint8_t* bytes, size_t count) {
    std::u16string out;
    out.reserve(count / 2);
    // The loop stops before an odd trailing byte.
    for (size_t i = 0; i + 1 < count; i += 2)
        out += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    return out;
}

std::vector<uint8_t> utf16ToLeBytes(std::u16string_view text, bool withTerminator) {
    std::vector<uint8_t> out;
    out.reserve(text.size() * 2 + 2);
    for (char16_t c : text) {
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    if (withTerminator) {
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

// Only aligned pairs count: bytes 41 00 00 01 hold no terminator, since the zeros at offsets 1 and
// 2 belong to different units; 41 00 00 00 gives 1.
std::optional<size_t> terminatedLength(const uint8_t* field, size_t fieldBytes) {
    for (size_t i = 0; i + 1 < fieldBytes; i += 2)
        if (field[i] == 0 && field[i + 1] == 0) return i / 2;
    return std::nullopt;
}

std::optional<std::u16string> readUtf16LeFile(const std::filesystem::path& path,
                                              size_t maxBytes) {
    auto bytes = readWholeFileBytes(path, nullptr, maxBytes);
    if (!bytes) return std::nullopt;
    // An odd trailing byte of the file is dropped here.
    return utf16FromLeBytes(bytes->data(), bytes->size());
}

bool writeUtf16LeFile(const std::filesystem::path& path, std::u16string_view text,
                      bool withByteOrderMark) {
    std::u16string all;
    // U+FEFF is written as the bytes FF FE.
    if (withByteOrderMark) all += u'\xFEFF';
    all += text;
    // Files get no terminating zero unit.
    auto bytes = utf16ToLeBytes(all, false);
    // A full card or a crash part-way must not cost the previous file.
    return writeFileAtomically(path, bytes.data(), bytes.size());
}

// Only A to Z change; every other unit, accented letters included, stays as it is.
std::u16string asciiLower(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

bool equalsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b) {
    // Texts of different lengths are never equal, whatever their case.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
        if (x != y) return false;
    }
    return true;
}

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace lexaro::platform
