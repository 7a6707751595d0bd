#pragma once
// Every test process runs in a device root of its own (a fresh temporary
// folder named by LEXARO_HOME), so tests never touch the user's device and
// run in parallel. Helpers for tests that start programs and wait for them.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lexaro::test {

// The temporary device root of this test process.
std::filesystem::path testDeviceRoot();

// Folder of the staged programs and their data (build/bin).
std::filesystem::path binDir();
// Folder of the test programs (build/tests).
std::filesystem::path testBinDir();

// Polls `condition` every few milliseconds until it holds or `timeout`
// passes; returns the last result.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Handles this thread's messages (sends, posts, timers) until `condition`
// holds or `timeout` passes; returns whether it held.
bool pumpMessagesUntil(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(15));

// A child process the test owns: started with extra environment, killed
// (if still running) when the object goes away.
class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int pid() const { return pid_; }
    bool running();
    // Waits for the exit; the exit code, or -1 on timeout (the process is
    // then killed), or 128 + signal.
    int wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void kill();

private:
    int pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};


}  // namespace lexaro::test
