#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/registry.h"
#include "platform/text.h"

namespace lexaro::platform {

namespace {

struct PageName {
    int page;
    const char* iconv;
};

// Code pages a handheld and its guide files use, with glibc's names.
constexpr PageName kPages[] = {
    {437, "CP437"},     {737, "CP737"},      {775, "CP775"},       {850, "CP850"},
    {852, "CP852"},     {855, "CP855"},      {857, "CP857"},       {860, "CP860"},
    {861, "CP861"},     {862, "CP862"},      {863, "CP863"},       {865, "CP865"},
    {866, "CP866"},     {869, "CP869"},      {874, "CP874"},       {932, "CP932"},
    {936, "GBK"},       {949, "CP949"},      {950, "BIG5"},        {1250, "CP1250"},
    {1251, "CP1251"},   {1252, "CP1252"},    {1253, "CP1253"},     {1254, "CP1254"},
    {1255, "CP1255"},   {1256, "CP1256"},    {1257, "CP1257"},     {1258, "CP1258"},
    {20866, "KOI8-R"},  {21866, "KOI8-U"},   {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"},
    {28595, "ISO-8859-5"}, {28597, "ISO-8859-7"}, {28605, "ISO-8859-15"},
    {51932, "EUC-JP"},  {51949, "EUC-KR"},   {54936, "GB18030"},   {65001, "UTF-8"},
};

struct CharsetAlias {
    const char* name;
    int page;
};

constexpr CharsetAlias kCharsets[] = {
    {"utf-8", 65001},        {"utf8", 65001},         {"windows-1250", 1250},
    {"windows-1251", 1251},  {"windows-1252", 1252},  {"windows-1253", 1253},
    {"windows-1254", 1254},  {"windows-1255", 1255},  {"windows-1256", 1256},
    {"windows-1257", 1257},  {"windows-1258", 1258},  {"iso-8859-1", 28591},
    {"latin1", 28591},       {"iso-8859-2", 28592},   {"iso-8859-5", 28595},
    {"iso-8859-7", 28597},   {"iso-8859-15", 28605},  {"koi8-r", 20866},
    {"koi8-u", 21866},       {"shift_jis", 932},      {"shift-jis", 932},
    {"sjis", 932},           {"x-sjis", 932},         {"euc-jp", 51932},
    {"gb2312", 936},         {"gbk", 936},            {"gb18030", 54936},
    {"big5", 950},           {"euc-kr", 949},         {"ks_c_5601-1987", 949},
    {"cp866", 866},          {"ibm866", 866},         {"cp437", 437},
    {"windows-874", 874},    {"tis-620", 874},        {"us-ascii", 1252},
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

int configuredPage(const char* valueName, int fallback) {
    auto key = RegKey::open(Hive::LocalMachine, R"(SYSTEM\CurrentControlSet\Control\Nls\CodePage)");
    if (!key) return fallback;
    if (auto text = key->getString(valueName)) {
        int page = std::atoi(utf16ToUtf8(*text).c_str());
        if (!iconvNameOf(page).empty()) return page;
    }
    return fallback;
}

// iconv descriptors are costly to open; keep one per direction and page.
class IconvCache {
public:
    ~IconvCache() {
        for (auto& [key, cd] : handles_)
            if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    iconv_t get(const std::string& to, const std::string& from) {
        std::lock_guard lock(mutex_);
        auto key = to + "<" + from;
        auto it = handles_.find(key);
        if (it != handles_.end()) return it->second;
        iconv_t cd = iconv_open(to.c_str(), from.c_str());
        handles_[key] = cd;
        return cd;
    }
    std::mutex& mutex() { return useMutex_; }

private:
    std::mutex mutex_;
    std::mutex useMutex_;
    std::map<std::string, iconv_t> handles_;
};

IconvCache& cache() {
    static IconvCache instance;
    return instance;
}

// Bytes of one input unit that iconv refused: a single byte of an 8-bit or
// multi-byte page, or one UTF-16LE character (a whole surrogate pair when
// both halves are there, so that one character gets one mark).
using UnitLength = size_t (*)(const char* at, size_t left);

size_t oneByte(const char*, size_t) { return 1; }

size_t oneUtf16Character(const char* at, size_t left) {
    auto unit = [at](size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(at[i]) |
                                     (static_cast<unsigned char>(at[i + 1]) << 8));
    };
    if (left >= 4 && unit(0) >= 0xD800 && unit(0) <= 0xDBFF && unit(2) >= 0xDC00 &&
        unit(2) <= 0xDFFF)
        return 4;
    return 2;
}

// Converts with iconv, replacing each unconvertible input unit by `fill`
// (already in the target encoding).
std::string convert(const std::string& to, const std::string& from, std::string_view in,
                    std::string_view fill, UnitLength unitAt, bool* lossless) {
    if (lossless) *lossless = true;
    iconv_t cd = cache().get(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (lossless) *lossless = false;
        return {};
    }
    std::lock_guard lock(cache().mutex());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 4 + 16, '\0');
    size_t used = 0;
    // Converts into the free end of `out`, growing it while iconv wants
    // room. Without input it writes out what the converter holds back: the
    // Hebrew and Vietnamese pages keep a letter until they know whether a
    // combining mark follows. Returns 0 or iconv's error.
    auto run = [&](char** inPtr, size_t* inLeft) {
        for (;;) {
            char* outPtr = out.data() + used;
            size_t outLeft = out.size() - used;
            size_t r = iconv(cd, inPtr, inLeft, &outPtr, &outLeft);
            int error = errno;
            used = out.size() - outLeft;
            if (r != static_cast<size_t>(-1)) return 0;
            if (error != E2BIG) return error;
            out.resize(out.size() * 2);
        }
    };
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    while (run(&inPtr, &inLeft) != 0) {
        // EILSEQ or EINVAL: an input unit this page cannot map. What came
        // before it goes out first, then its mark.
        if (lossless) *lossless = false;
        run(nullptr, nullptr);
        size_t skip = std::min(unitAt(inPtr, inLeft), inLeft);
        inPtr += skip;
        inLeft -= skip;
        if (out.size() - used < fill.size()) out.resize(out.size() * 2 + fill.size());
        std::memcpy(out.data() + used, fill.data(), fill.size());
        used += fill.size();
    }
    run(nullptr, nullptr);
    out.resize(used);
    return out;
}

}  // namespace

std::string iconvNameOf(int codePage) {
    for (const auto& p : kPages)
        if (p.page == codePage) return p.iconv;
    return {};
}

int codePageOfCharset(std::string_view charset) {
    auto name = lower(charset);
    for (const auto& c : kCharsets)
        if (name == c.name) return c.page;
    if (name.rfind("cp", 0) == 0 || name.rfind("windows-", 0) == 0) {
        int page = std::atoi(name.c_str() + (name[0] == 'c' ? 2 : 8));
        if (!iconvNameOf(page).empty()) return page;
    }
    return 0;
}

int ansiCodePage() { return configuredPage("ACP", 1252); }
int oemCodePage() { return configuredPage("OEMCP", 437); }

std::u16string toUtf16(std::string_view bytes, int codePage, bool* lossless) {
    auto name = iconvNameOf(codePage);
    bool known = !name.empty();
    if (!known) name = "CP1252";
    static const std::string fill("\xFD\xFF", 2);  // U+FFFD little-endian
    std::string out = convert("UTF-16LE", name, bytes, fill, oneByte, lossless);
    // Read through a stand-in page, the text may not be what was written.
    if (!known && lossless) *lossless = false;
    return utf16FromLeBytes(reinterpret_cast<const uint8_t*>(out.data()), out.size());
}

std::string fromUtf16(std::u16string_view text, int codePage, bool* lossless) {
    auto name = iconvNameOf(codePage);
    bool known = !name.empty();
    if (!known) name = "CP1252";
    auto le = utf16ToLeBytes(text, false);
    auto out = convert(name, "UTF-16LE",
                       std::string_view(reinterpret_cast<const char*>(le.data()), le.size()), "?",
                       oneUtf16Character, lossless);
    if (!known && lossless) *lossless = false;
    return out;
}

}  // namespace lexaro::platform
