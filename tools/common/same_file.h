#pragma once
// Whether an output a tool is about to write is one of its inputs under
// another name (a link, "./x" beside "x"): writing it would destroy the
// input before it was read. Paths that do not exist yet are never the same.

#include <filesystem>
#include <optional>
#include <vector>

namespace lexaro::toolcommon {

inline std::optional<std::filesystem::path> inputOverwrittenBy(const std::filesystem::path& output,
                                                               const std::vector<std::filesystem::path>& inputs) {
    for (const auto& input : inputs) {
        std::error_code ec;
        if (std::filesystem::equivalent(input, output, ec)) return input;
    }
    return std::nullopt;
}

}  // namespace lexaro::toolcommon
