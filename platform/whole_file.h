#pragma once
// Whole files in and out: reading one into memory, with a reason in plain
// words when it cannot be read, and replacing one so that readers never see
// it half-written.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lexaro::platform {

// The file's content, at most its first `maxBytes`; nothing when it is
// missing, unreadable or a folder, and then `why` (when given) says which,
// as the end of a sentence that names the file: "it is a folder", "it
// cannot be opened (...)".
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string* why = nullptr,
                                         size_t maxBytes = SIZE_MAX);
std::optional<std::vector<uint8_t>> readWholeFileBytes(const std::filesystem::path& path, std::string* why = nullptr,
                                                       size_t maxBytes = SIZE_MAX);

// Writes a file so that readers see either the old or the new content,
// never a half-written one: a temporary file beside it, flushed to disk,
// then renamed over the target. On failure the target is as it was, no
// temporary file is left, and errno says why.
bool writeFileAtomically(const std::filesystem::path& target, const void* data, size_t size);

}  // namespace lexaro::platform
