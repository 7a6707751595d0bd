#pragma once
// Small language packs written for tests, and byte patches that make them
// hostile.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "phrasebook/data/language_file_writer.h"

namespace lexaro::test {

// A pack of two groups and three child topics:
//   0 "Basics" (group)        1 "Essentials" (child of 0, 3 phrases)
//   2 "Empty" (child of 0)    3 "Travel" (group)   4 "Train" (child of 3, 2 phrases)
// Phrase texts are "<topic name> <index>" with `prefix` in front; phrase 1
// of topic 1 is "Where is it?" when `english`. Every phrase of topic 1 has
// a sound of (10 + index) bytes of value (index + 1); topic 4 has none.
phrasebook::LanguagePack samplePack(const std::u16string& languageName, const std::u16string& prefix,
                                    bool english = false);

// Writes the pack into `folder` as <name>.ld; the path.
std::filesystem::path writePack(const std::filesystem::path& folder, const std::string& name,
                                const phrasebook::LanguagePack& pack);

std::vector<uint8_t> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void patchLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
void patchLe16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);

// Offsets inside an encoded pack.
uint32_t topicRecordOffset(const std::vector<uint8_t>& bytes, int topic);
size_t firstPhraseOffset(const std::vector<uint8_t>& bytes, int topic);

}  // namespace lexaro::test
