#pragma once
// Small dictionaries for tests: built with the writer, or laid out by hand
// and then damaged on purpose (with or without a fresh check value).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/dictionary/phs_writer.h"
#include "engine/dictionary/unit_inventory.h"

namespace lexaro::test {

// The unit table staged beside the programs.
engine::UnitInventory shippedUnits();

// A few words with transcriptions of assorted lengths, including one longer
// than its word ("ox", 5 units) so that the decoding key has to cycle.
std::vector<engine::PhsWordEntry> sampleWords();

std::vector<uint8_t> sampleImage(bool bigEndian = false, uint32_t slotCount = 0);

// Writes bytes to a fresh file under the test's device root.
std::filesystem::path writeTestFile(const std::string& name, const std::vector<uint8_t>& bytes);

// Little-endian field access on an image.
uint32_t readU32(const std::vector<uint8_t>& image, size_t offset);
void writeU32(std::vector<uint8_t>& image, size_t offset, uint32_t value);
void writeU16(std::vector<uint8_t>& image, size_t offset, uint16_t value);

// Stores a correct check value for the image's current bytes, so that a
// deliberately broken structure gets past the check value.
void refreshCheckValue(std::vector<uint8_t>& image);

// Offsets inside an image.
size_t slotTableAt();
size_t dataAreaAt(const std::vector<uint8_t>& image);

}  // namespace lexaro::test
