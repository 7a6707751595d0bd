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

// Converts with iconv, replacing each unconvertible input unit by `fill`
// (already in the target encoding) and skipping `inUnit` bytes of input.
std::string convert(const std::string& to, const std::string& from, std::string_view in,
                    std::string_view fill, size_t inUnit, bool* lossless) {
    if (lossless) *lossless = true;
    iconv_t cd = cache().get(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (lossless) *lossless = false;
        return {};
    }
    std::lock_guard lock(cache().mutex());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.resize(in.size() * 4 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            size_t used = static_cast<size_t>(outPtr - out.data());
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // EILSEQ or EINVAL: an input unit this page cannot map.
        if (lossless) *lossless = false;
        size_t skip = std::min(inUnit, inLeft);
        inPtr += skip;
        inLeft -= skip;
        if (outLeft < fill.size() + 8) {
            size_t used = static_cast<size_t>(outPtr - out.data());
            out.resize(out.size() * 2 + fill.size());
            outPtr = out.data() + used;
            outLeft = out.size() - used;
        }
        std::memcpy(outPtr, fill.data(), fill.size());
        outPtr += fill.size();
        outLeft -= fill.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    size_t used = out.size() - outLeft;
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
    if (name.empty()) name = "CP1252";
    static const std::string fill("\xFD\xFF", 2);  // U+FFFD little-endian
    std::string out = convert("UTF-16LE", name, bytes, fill, 1, lossless);
    return utf16FromLeBytes(reinterpret_cast<const uint8_t*>(out.data()), out.size());
}

std::string fromUtf16(std::u16string_view text, int codePage, bool* lossless) {
    auto name = iconvNameOf(codePage);
    if (name.empty()) name = "CP1252";
    auto le = utf16ToLeBytes(text, false);
    return convert(name, "UTF-16LE",
                   std::string_view(reinterpret_cast<const char*>(le.data()), le.size()), "?", 2,
                   lossless);
}

}  // namespace lexaro::platform
