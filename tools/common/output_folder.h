#pragma once
// The folder a tool writes into, made with its parents before the long work
// starts, so that a folder that cannot be made (no permission, a file in its
// place) is reported at once rather than after minutes of work.

#include <filesystem>

namespace lexaro::toolcommon {

inline bool makeOutputFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

}  // namespace lexaro::toolcommon
