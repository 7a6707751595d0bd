#pragma once
// Writes language files (".ld") for the pack tools and for tests. The
// fields the device does not read (header bytes 0..7, directory bytes 0..3
// and 8..15, topic record bytes 58..59 and 62..63) are written as zeros.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lexaro::phrasebook {

struct PackPhrase {
    std::u16string text;
    std::array<int16_t, 10> contextTopics{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<uint8_t> sound;  // stored as it is; empty = no sound
};

struct PackTopic {
    std::u16string name;
    int16_t parentId = -1;
    std::vector<PackPhrase> phrases;
};

struct LanguagePack {
    std::u16string languageName;
    std::vector<PackTopic> topics;  // topic id = position
};

struct EncodedPack {
    std::vector<uint8_t> bytes;
    std::string problem;  // why nothing was encoded
    bool ok() const { return problem.empty(); }
};

// Refuses (with the reason) what the device could not read back: a language
// name over 19 characters, a topic name over 25, a phrase text of 2048 code
// units or more, more than 32767 topics or phrases in a topic, a file
// beyond 4 GiB.
EncodedPack encodeLanguagePack(const LanguagePack& pack);
// Encodes and writes atomically; the problem, or empty on success.
std::string writeLanguagePack(const std::filesystem::path& path, const LanguagePack& pack);

}  // namespace lexaro::phrasebook
