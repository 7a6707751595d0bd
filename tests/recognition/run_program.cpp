/*
 * Runs an external program in a forked child with stdout and stderr redirected to new files in a
 * folder, waits for it, then reads both files back into a ProgramRun. The files are named from the
 * process id and a per-process call counter, so successive calls write to separate files.
 */
#include "tests/recognition/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace lexaro::engine::test {

namespace {

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    static int counter = 0;
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const std::filesystem::path out = folder / ("out-" + tag), err = folder / ("err-" + tag);
    ProgramRun run;
    pid_t pid = ::fork();
    // If fork fails, the run is returned with exitCode -1 and empty output.
    if (pid < 0) return run;
    if (pid == 0) {
        int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child exits with 127 if the capture files can't be opened or redirected, and also
        // when execvp fails. _exit skips the parent's stdio flushing and atexit handlers in the
        // child.
        if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(127);
        std::vector<char*> argv;
        // execvp takes non-const char pointers. `args` keeps the strings alive until exec replaces
        // the process.
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // If waitpid fails, exitCode stays -1.
    if (::waitpid(pid, &status, 0) == pid)
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Both files are read even when the program failed, so error text is still returned.
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

}  // namespace lexaro::engine::test
