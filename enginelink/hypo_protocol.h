#pragma once
// The protocol between a client program and the speech engine: the shared
// area "QRT_Hypo_Mapping_Object", its two overlaid uses (a phrase list, or a
// sound transfer) and the window messages in both directions.

#include <cstddef>
#include <cstdint>

#include "platform/messages.h"

namespace lexaro::enginelink {

inline constexpr const char16_t* kEngineWindowTitle = u"Speech Recognition System";
inline constexpr const char* kAreaName = "QRT_Hypo_Mapping_Object";
inline constexpr size_t kAreaSize = 0x80000;  // 524288

// Header words.
inline constexpr size_t kCommandOffset = 0;  // HypoCommand
inline constexpr size_t kModeOffset = 4;     // HypoMode
inline constexpr size_t kDataOffset = 8;

// Phrase list use.
inline constexpr uint32_t kMaxPhrases = 128;
inline constexpr size_t kEntryBytes = 24;
inline constexpr size_t kTableOffset = 8;
inline constexpr size_t kTextAreaOffset = kTableOffset + kMaxPhrases * kEntryBytes;  // 3080
inline constexpr size_t kEntryTextOffset = 0;
inline constexpr size_t kEntryRank = 16;
inline constexpr size_t kEntryPhraseId = 20;

// Sound transfer use.
inline constexpr uint32_t kMaxSoundBytes = 0x7FFF8;  // 524280
inline constexpr uint32_t kGsmMarker = 0xFF00FF00;
inline constexpr uint32_t kLowRateMarker = 0xFF00FF01;

// Command codes, modes and results, all in one numbering.
inline constexpr uint32_t HYPO_RECORD_GSM = 0xF0000000;
inline constexpr uint32_t HYPO_PLAY = 0xF0000001;
inline constexpr uint32_t HYPO_NONE = 0xF0000002;
inline constexpr uint32_t HYPO_RECORD_FULL = 0xF0000003;
inline constexpr uint32_t HYPO_MODE_ALT_MODEL = 0xF0000004;
inline constexpr uint32_t HYPO_MODE_RANKED = 0xF0000005;
inline constexpr uint32_t HYPO_MODE_DEFAULT = 0xF0000006;
inline constexpr uint32_t HYPO_RECORD = 0xF0000007;
inline constexpr uint32_t HYPO_RECORD_LOW = 0xF0000008;
inline constexpr uint32_t HYPO_PLAY_ALT = 0xF0000011;
inline constexpr uint32_t HYPO_ID_KEEPMODE = 0xFF000000;

// Window messages (WM_USER + offset).
inline constexpr uint32_t VXM_FILLAREA = 1026;
inline constexpr uint32_t VXM_RESULT = 1027;
inline constexpr uint32_t VXM_MICSTATE = 1028;
inline constexpr uint32_t VXM_ACTIVATE = 1029;
inline constexpr uint32_t VXM_HOTKEY = 1031;
inline constexpr uint32_t VXM_REGISTER = 1032;
inline constexpr uint32_t VXM_UNREGISTER = 1033;
inline constexpr uint32_t VXM_SETOWNER = 1034;

// The code a client's voice callback receives when it should fill the area.
inline constexpr uint32_t kFillAreaCode = 0xFFFFFFFF;

// The registry key the engine's path and push-to-talk key live under.
inline constexpr const char* kEngineRegistryKey = R"(SOFTWARE\Talvenor\SpeechEngine)";

constexpr bool isRecordCommand(uint32_t word) {
    return word == HYPO_RECORD_GSM || word == HYPO_RECORD || word == HYPO_RECORD_LOW;
}
constexpr bool isPlayCommand(uint32_t word) { return word == HYPO_PLAY || word == HYPO_PLAY_ALT; }

}  // namespace lexaro::enginelink
