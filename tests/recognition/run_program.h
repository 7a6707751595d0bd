#pragma once
// Runs a program to its end and collects what it wrote.

#include <filesystem>
#include <string>
#include <vector>

namespace lexaro::engine::test {

struct ProgramRun {
    int exitCode = -1;  // 128 + signal when killed
    std::string out;
    std::string err;
};

// Runs args[0] (searched on PATH unless it has a slash), stdout and stderr
// captured through files in `folder`.
ProgramRun runProgram(const std::vector<std::string>& args, const std::filesystem::path& folder);

}  // namespace lexaro::engine::test
