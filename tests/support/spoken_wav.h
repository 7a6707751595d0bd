#pragma once
// Speech for end-to-end tests: a phrase spoken by espeak-ng into a 16-bit
// mono WAV file at the rate asked for (resampled with sox).

#include <filesystem>
#include <string>

namespace lexaro::test {

// The WAV's path, or empty (after failing the calling test) when the
// speech tools are missing.
std::filesystem::path spokenWav(const std::string& text, const std::filesystem::path& folder,
                                int sampleRate = 16000, const std::string& voice = "en-us");

}  // namespace lexaro::test
