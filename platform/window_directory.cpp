/*
 * Keeps one file per window in the runtime windows folder, named by the handle in eight hex
 * digits, holding the entry's pid, process start time, thread, kind and hex-coded title as
 * key-value lines. add claims a random handle by creating its file exclusively, then fills it
 * through update's atomic rewrite. lookup and liveTopLevel parse entries and delete any whose
 * process start time no longer matches, so windows of programs that died vanish when they are met.
 */
#include "platform/window_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "platform/device_root.h"
#include "platform/text.h"
#include "platform/whole_file.h"

namespace lexaro::platform::window_directory {

namespace {

// Only registering a window makes the folder: looking up and removing
// entries must not recreate a device root that is gone.
fs::path dir() { return runtimePath() / "windows"; }

fs::path madeDir() {
    auto d = dir();
    std::error_code ec;
    fs::create_directories(d, ec);
    return d;
}

std::string fileName(uint32_t hwnd) {
    char name[16];
    // The name is eight lowercase hex digits, zero-padded: handle 0x1abcd gives 0001abcd.
    // liveTopLevel accepts only names of this form, which also skips the .tmp files of
    // writeFileAtomically.
    snprintf(name, sizeof name, "%08x", hwnd);
    return name;
}

fs::path fileOf(uint32_t hwnd) { return dir() / fileName(hwnd); }

std::string hexTitle(const std::u16string& title) {
    std::string out;
    char buf[8];
    for (char16_t c : title) {
        // Each UTF-16 unit becomes four hex digits, so any title survives the whitespace-separated
        // format: Hi becomes 00480069.
        snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

std::u16string titleFromHex(const std::string& hex) {
    std::u16string out;
    // A trailing group shorter than four digits is dropped.
    for (size_t i = 0; i + 4 <= hex.size(); i += 4)
        out += static_cast<char16_t>(std::strtoul(hex.substr(i, 4).c_str(), nullptr, 16));
    return out;
}

std::string serialize(const WindowEntry& e) {
    std::ostringstream out;
    out << "pid " << e.pid << "\nstart " << e.processStart << "\nthread " << e.thread << "\ntop "
        << (e.topLevel ? 1 : 0) << "\ntitle " << hexTitle(e.title) << "\n"
        << "# " << utf16ToUtf8(e.title) << "\n";
    return out.str();
}

std::optional<WindowEntry> parse(uint32_t hwnd, const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    WindowEntry e;
    e.hwnd = hwnd;
    std::string key;
    bool complete = false;
    while (in >> key) {
        if (key == "pid") in >> e.pid;
        else if (key == "start") in >> e.processStart;
        else if (key == "thread") in >> e.thread;
        else if (key == "top") {
            int t = 0;
            in >> t;
            e.topLevel = t != 0;
        } else if (key == "title") {
            std::string rest;
            std::getline(in, rest);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            e.title = titleFromHex(rest);
            // An entry counts only once its title line is read, so the empty file that add creates
            // before its first update parses as absent.
            complete = true;
        } else {
            std::string skip;
            std::getline(in, skip);
        }
    }
    if (!complete || e.pid <= 0) return std::nullopt;
    return e;
}

bool alive(const WindowEntry& e) {
    // A start time of 0 never matches. Comparing start times keeps a new process that reused the
    // pid from counting as the owner.
    return e.processStart != 0 && processStartTime(e.pid) == e.processStart;
}

uint32_t randomHandle() {
    static thread_local std::mt19937 gen(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    // The range leaves out 0, which lookup treats as no window.
    std::uniform_int_distribution<uint32_t> dist(0x00010000u, 0x7FFFFFFEu);
    return dist(gen);
}

}  // namespace

uint64_t processStartTime(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    if (!in) return 0;
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in field 2 may hold spaces; count fields after ')'.
    auto close = all.rfind(')');
    if (close == std::string::npos) return 0;
    // close + 2 skips the ')' and the space after it, so the first field read is field 3, and the
    // loop stops at field 22, the start time.
    std::istringstream fields(all.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) return std::stoull(field);
    return 0;
}

int processOfThread(uint32_t thread) {
    std::ifstream in("/proc/" + std::to_string(thread) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Tgid:", 0) == 0) return std::atoi(line.c_str() + 5);
    return 0;
}

uint32_t add(uint32_t thread, bool topLevel, const std::u16string& title) {
    WindowEntry e;
    e.pid = ::getpid();
    e.processStart = processStartTime(e.pid);
    e.thread = thread;
    e.topLevel = topLevel;
    e.title = title;
    for (;;) {
        uint32_t h = randomHandle();
        auto file = madeDir() / fileName(h);
        // O_EXCL makes the claim atomic across processes, so only one of them can create the file
        // for a given handle.
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) {
                // A leftover of a program that died may be reused.
                auto old = parse(h, file);
                // A stale file is removed, but the loop still draws a fresh random handle.
                if (old && !alive(*old)) {
                    std::error_code ec;
                    fs::remove(file, ec);
                }
            }
            continue;
        }
        ::close(fd);
        e.hwnd = h;
        update(e);
        return h;
    }
}

bool update(const WindowEntry& e) {
    auto text = serialize(e);
    return writeFileAtomically(fileOf(e.hwnd), text.data(), text.size());
}

void remove(uint32_t hwnd) {
    std::error_code ec;
    fs::remove(fileOf(hwnd), ec);
}

std::optional<WindowEntry> lookup(uint32_t hwnd) {
    if (hwnd == 0) return std::nullopt;
    auto file = fileOf(hwnd);
    auto e = parse(hwnd, file);
    if (!e) return std::nullopt;
    if (!alive(*e)) {
        std::error_code ec;
        fs::remove(file, ec);
        return std::nullopt;
    }
    return e;
}

std::vector<WindowEntry> liveTopLevel() {
    std::vector<WindowEntry> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir(), ec)) {
        auto name = entry.path().filename().string();
        if (name.size() != 8 || name.find_first_not_of("0123456789abcdef") != std::string::npos)
            continue;
        uint32_t h = static_cast<uint32_t>(std::stoul(name, nullptr, 16));
        auto e = parse(h, entry.path());
        if (!e) continue;
        if (!alive(*e)) {
            std::error_code rm;
            fs::remove(entry.path(), rm);
            continue;
        }
        if (e->topLevel) out.push_back(*e);
    }
    return out;
}

}  // namespace lexaro::platform::window_directory
