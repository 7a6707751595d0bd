/*
 * Starts programs detached by forking twice. resolveProgram accepts a handheld-style name ending
 * in .exe by also trying it without the suffix. startProcess learns the started process id, or an
 * exec failure, through a close-on-exec pipe. shellExecute either starts an executable directly or
 * looks up the program registered for the file's extension in the registry.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/registry.h"
#include "platform/text.h"

namespace lexaro::platform {

namespace {

bool isExecutableFile(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

std::filesystem::path resolveProgram(const std::filesystem::path& program) {
    if (isExecutableFile(program)) return program;
    std::string s = program.string();
    // Example: when "LX.exe" or "LX.EXE" is not an executable itself, "LX" is tried; the size
    // check leaves a name that is only ".exe" alone.
    if (s.size() > 4 && equalsIgnoreAsciiCase(std::string_view(s).substr(s.size() - 4), ".exe")) {
        std::filesystem::path bare = s.substr(0, s.size() - 4);
        if (isExecutableFile(bare)) return bare;
    }
    return {};
}

int startProcess(const std::filesystem::path& program, const std::vector<std::string>& args) {
    auto path = resolveProgram(program);
    if (path.empty()) return -1;

    std::vector<std::string> argStore;
    argStore.push_back(path.string());
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of argStore, which stays alive until execv runs in the
    // grandchild.
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through a close-on-exec pipe and
    // its process id through a second write; the child exits at once so the
    // started program is nobody's zombie.
    int report[2];
    // Close-on-exec means a successful exec closes the grandchild's write end, so the parent's
    // second read then ends with no data.
    if (::pipe2(report, O_CLOEXEC) != 0) return -1;
    pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return -1;
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild < 0) ::_exit(1);
        if (grandchild > 0) {
            ssize_t n = ::write(report[1], &grandchild, sizeof grandchild);
            (void)n;
            ::_exit(0);
        }
        ::execv(argv[0], argv.data());
        int err = errno;
        // The error is sent negated so the parent can tell it apart from a process id, which is
        // positive.
        pid_t failed = -err;
        ssize_t n = ::write(report[1], &failed, sizeof failed);
        (void)n;
        ::_exit(127);
    }
    ::close(report[1]);
    int status;
    ::waitpid(child, &status, 0);
    pid_t started = -1, failure = 0;
    ssize_t n = ::read(report[0], &started, sizeof started);
    if (n == sizeof started) {
        ssize_t m = ::read(report[0], &failure, sizeof failure);
        // A negative second value means exec failed; end of file means the exec succeeded and the
        // id stands.
        if (m == sizeof failure && failure < 0) started = -1;
    } else {
        started = -1;
    }
    ::close(report[0]);
    return started;
}

bool shellExecute(const std::filesystem::path& file) {
    if (!resolveProgram(file).empty()) return startProcess(file) > 0;
    std::string ext = file.extension().string();
    if (ext.empty()) return false;
    auto key = RegKey::open(Hive::LocalMachine, "SOFTWARE\\Classes\\" + ext);
    if (!key) return false;
    auto handler = key->getString("");
    if (!handler || handler->empty()) return false;
    return startProcess(utf16ToUtf8(*handler), {file.string()}) > 0;
}

}  // namespace lexaro::platform
