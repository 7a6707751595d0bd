#pragma once
// Layout of a language file (".ld"): a header, a directory of topics, and
// per topic a record followed by its phrases (head, text, sound). All
// integers little-endian, texts UTF-16LE.

#include <cstddef>
#include <cstdint>

namespace lexaro::phrasebook::ldformat {

constexpr size_t kHeaderSize = 52;
constexpr size_t kLanguageNameOffset = 8;
constexpr size_t kLanguageNameBytes = 40;   // 19 characters and a terminator
constexpr size_t kTopicCountOffset = 48;

constexpr size_t kDirectoryEntrySize = 16;
constexpr size_t kDirectoryRecordOffset = 4;  // absolute offset of the topic record

constexpr size_t kTopicRecordSize = 64;
constexpr size_t kTopicNameBytes = 52;      // 25 characters and a terminator
constexpr size_t kPhraseCountOffset = 52;
constexpr size_t kTopicIdOffset = 56;
constexpr size_t kParentIdOffset = 60;

constexpr size_t kPhraseHeadSize = 28;
constexpr size_t kContextSlots = 10;
constexpr size_t kSoundSizeOffset = 20;
constexpr size_t kTextLengthOffset = 24;

constexpr size_t kMaxLanguageNameLength = kLanguageNameBytes / 2 - 1;  // 19
constexpr size_t kMaxTopicNameLength = kTopicNameBytes / 2 - 1;        // 25
// The device reads phrase texts through a 4096-byte buffer with a
// terminator: 2047 code units is the longest text a file may hold.
constexpr uint32_t kMaxPhraseTextLength = 2047;
// Topic ids and phrase indexes travel as signed 16-bit numbers.
constexpr int32_t kMaxTopics = 32767;
constexpr int32_t kMaxPhrasesPerTopic = 32767;

// First word of a stored sound, telling its format.
constexpr uint32_t kGsmSoundMarker = 0xFF00FF00;
constexpr uint32_t kLowRateSoundMarker = 0xFF00FF01;  // the 1400 bit/s format
// The engine takes at most this many sound bytes in one transfer.
constexpr uint32_t kMaxTransferredSound = 0x7FFF8;

}  // namespace lexaro::phrasebook::ldformat
