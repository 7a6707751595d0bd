/*
 * Locates the device root from LEXARO_HOME or the XDG and home defaults, creates its folders, and
 * maps handheld paths into it. mapPath keeps real absolute paths under the root or the program
 * folder. Any other path is split into components with ".." clamped; its first component picks
 * documents, temp or data, and the rest are matched case-insensitively against existing entries.
 */
#include "platform/device_root.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/text.h"

namespace lexaro::platform {

namespace {

// Creation errors are ignored and the path is returned either way, so callers see a failure only
// when they use the path.
fs::path ensureDir(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

fs::path defaultRoot() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "lexaro" / "device";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "lexaro" / "device";
    return fs::temp_directory_path() / "lexaro-device";
}

bool isInside(const fs::path& p, const fs::path& base) {
    auto rel = p.lexically_normal().lexically_relative(base.lexically_normal());
    // An empty relative path means none could be formed; a path equal to the base gives "." and
    // counts as inside.
    return !rel.empty() && *rel.begin() != "..";
}

// Splits at both separators and resolves "." and ".." without ever
// climbing above the first component.
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> parts;
    std::string cur;
    auto flush = [&] {
        if (cur.empty() || cur == ".") {
        } else if (cur == "..") {
            // A ".." with nothing left to remove is dropped: "\My Documents\..\..\x.htm" gives
            // just "x.htm", which then maps into the data folder.
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(cur);
        }
        cur.clear();
    };
    for (char c : path) {
        if (c == '\\' || c == '/') flush();
        else cur += c;
    }
    flush();
    return parts;
}

// Appends components, matching each against the existing directory entries
// without regard to ASCII case when the exact name does not exist.
fs::path appendCaseInsensitive(fs::path base, const std::vector<std::string>& parts, size_t from) {
    for (size_t i = from; i < parts.size(); ++i) {
        fs::path exact = base / parts[i];
        std::error_code ec;
        // With no matching entry the exact path is kept, so a file not yet created still gets a
        // name. When entries differ only in case, the first one the listing yields wins.
        if (!fs::exists(exact, ec) && fs::is_directory(base, ec)) {
            for (const auto& entry : fs::directory_iterator(base, ec)) {
                if (equalsIgnoreAsciiCase(entry.path().filename().string(), parts[i])) {
                    exact = entry.path();
                    break;
                }
            }
        }
        base = exact;
    }
    return base;
}

uint64_t fnv1a64(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

fs::path deviceRootPath() {
    fs::path root;
    if (const char* env = std::getenv("LEXARO_HOME"); env && *env) root = env;
    else root = defaultRoot();
    std::error_code ec;
    auto canonical = fs::weakly_canonical(root, ec);
    // On error the path is used as given, without resolving it.
    return ec ? root : canonical;
}

fs::path deviceRoot() { return ensureDir(deviceRootPath()); }

fs::path registryDir() { return ensureDir(deviceRoot() / "registry"); }
fs::path documentsDir() { return ensureDir(deviceRoot() / "My Documents"); }
fs::path dataDir() { return ensureDir(deviceRoot() / "data"); }
fs::path tempDir() { return ensureDir(deviceRoot() / "Temp"); }
fs::path runtimeDir() { return ensureDir(deviceRoot() / "run"); }
fs::path runtimePath() { return deviceRootPath() / "run"; }

std::string deviceScope() {
    char buf[17];
    // Sixteen hex digits of the hash plus the terminating NUL fill the 17-byte buffer.
    snprintf(buf, sizeof buf, "%016llx",
             static_cast<unsigned long long>(fnv1a64(deviceRoot().string())));
    return buf;
}

fs::path executablePath() {
    std::error_code ec;
    // Empty when the link cannot be read, which leaves programDir() empty as well unless
    // LEXARO_BIN_DIR is set.
    return fs::read_symlink("/proc/self/exe", ec);
}

fs::path programDir() {
    if (const char* env = std::getenv("LEXARO_BIN_DIR"); env && *env) return fs::path(env);
    return executablePath().parent_path();
}

fs::path mapPath(std::string_view path) {
    // The system stops reading a path at its first NUL; map no more than it
    // will see, or a ".." behind a NUL would pass for a name.
    path = path.substr(0, path.find('\0'));
    // Real paths already inside this device or beside the programs.
    if (!path.empty() && path.front() == '/') {
        std::string slashed(path);
        for (auto& c : slashed)
            if (c == '\\') c = '/';
        fs::path real = fs::path(slashed).lexically_normal();
        // A slash-led path outside both folders falls through and is mapped as a handheld path, so
        // "/x/y" lands at data/x/y.
        if (isInside(real, deviceRoot()) || isInside(real, programDir())) return real;
    }
    auto parts = components(path);
    if (parts.empty()) return dataDir();
    if (equalsIgnoreAsciiCase(parts[0], "My Documents"))
        return appendCaseInsensitive(documentsDir(), parts, 1);
    if (equalsIgnoreAsciiCase(parts[0], "Temp"))
        return appendCaseInsensitive(tempDir(), parts, 1);
    return appendCaseInsensitive(dataDir(), parts, 0);
}

fs::path mapPath(std::u16string_view path) { return mapPath(utf16ToUtf8(path)); }

}  // namespace lexaro::platform
