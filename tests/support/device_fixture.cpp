/*
 * Gives tests their folders and ways to wait. The device root comes from LEXARO_HOME; the program
 * folder comes from LEXARO_BIN_DIR, or else from the running executable's path. Polling helpers
 * either sleep between checks or dispatch window system messages until a condition holds.
 * ChildProcess starts a program with posix_spawn, using the parent's environment with some entries
 * replaced. Its pid_, reaped_ and status_ are shared by running, wait, kill and the destructor, so
 * waitpid collects each child only once and the status stays readable afterwards.
 */
#include "tests/support/device_fixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/window_system.h"

// The parent's environment is copied from here when starting children.
extern char** environ;

namespace lexaro::test {

std::filesystem::path testDeviceRoot() {
    const char* home = std::getenv("LEXARO_HOME");
    // When LEXARO_HOME is not set, this is an empty path, so `testDeviceRoot() / name` becomes a
    // path relative to the working directory.
    return home ? std::filesystem::path(home) : std::filesystem::path();
}

std::filesystem::path binDir() {
    // An empty LEXARO_BIN_DIR counts as unset. Otherwise the folder is a sibling of the test
    // executable's folder: a test at build/tests/x gives build/bin. If the link cannot be read,
    // the result is just "bin".
    if (const char* dir = std::getenv("LEXARO_BIN_DIR"); dir && *dir) return dir;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "bin";
}

std::filesystem::path testBinDir() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        // One more check after the deadline means a condition that became true during the last 5
        // ms sleep still counts.
        if (std::chrono::steady_clock::now() >= deadline) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool pumpMessagesUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Waits briefly for a message, then dispatches everything queued. It returns false only when
    // the deadline has passed and the condition is still false.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        platform::waitMessage(20);
        platform::Msg m;
        while (platform::peekMessage(m)) platform::dispatchMessage(m);
    }
    return true;
}

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& extraEnv) {
    // argv points into these strings, so argStore must outlive the posix_spawn call. argv[0] is
    // the program path, and it is also the path that gets run, with no PATH search.
    std::vector<std::string> argStore{program.string()};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        bool overridden = false;
        for (const auto& x : extraEnv)
            if (entry.substr(0, entry.find('=') + 1) == x.substr(0, x.find('=') + 1)) overridden = true;
        if (!overridden) envStore.push_back(entry);
    }
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid;
    // If spawning fails, pid_ stays -1, and every other member then treats the object as having no
    // process.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
}

ChildProcess::~ChildProcess() {
    // Kills and reaps a child that was never collected, so it does not outlive the test as an
    // unreaped process.
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
    }
}

bool ChildProcess::running() {
    if (pid_ <= 0 || reaped_) return false;
    // WNOHANG makes this a non-blocking check. Once the child is collected its status is kept, and
    // reaped_ stops any later waitpid call on the same pid.
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        reaped_ = true;
        return false;
    }
    return true;
}

int ChildProcess::wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return -1;
    // On timeout the child is killed and reaped, and the result is -1. A process that never
    // started also gives -1.
    if (!reaped_ && !waitUntil([&] { return !running(); }, timeout)) {
        kill();
        return -1;
    }
    if (WIFEXITED(status_)) return WEXITSTATUS(status_);
    // Reports death by a signal as 128 plus the signal number, so a SIGKILL gives 137.
    if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
    return -1;
}

void ChildProcess::kill() {
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        // The blocking waitpid above has already stored the status, so later calls to wait can
        // still read it.
        reaped_ = true;
    }
}

}  // namespace lexaro::test
