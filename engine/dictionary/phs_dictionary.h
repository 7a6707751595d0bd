#pragma once
// Pronunciation dictionaries (".phs", layout in phs_format.h): loading with
// every check, word lookup, transcription of words and texts, and byte-order
// conversion. Errors are reported through phsReportError (phs_report.h):
// to the running program's error hook, else in a "VeZir" message box.
//
// The file is mapped, not copied (platform/file_view.h): after the checks
// the loader gives its pages back, and lookups read only the pages of the
// buckets they visit.
//
// A loaded dictionary is also checked entry by entry: a slot offset, entry
// count or entry length that reaches outside the data area, a word without
// its terminator or an empty word make the file "file is not a dictionary",
// so later lookups never read outside the file's data.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary/phs_format.h"
#include "platform/file_view.h"

namespace lexaro::engine {

struct PhsDictionary {
    std::array<uint8_t, phs::kHeaderSize> header{};
    std::span<const uint8_t> slots;  // N 32-bit bucket offsets
    std::span<const uint8_t> data;   // the data area, D bytes
    uint32_t dataSize = 0;
    std::filesystem::path path;
    uint32_t slotCount = phs::kDefaultSlotCount;
    // Where the slot table and the data area are: the file mapped read-only
    // (the whole dictionary is in memory in the sense that every byte is
    // addressable; the system keeps resident only the pages lookups read).
    // Converting the byte order gives the dictionary its own copy of the
    // pages it changes; the file never changes.
    std::unique_ptr<platform::FileView> file;

    // The byte order the slot table and 16-bit data are in now. Loading
    // converts to little-endian; PhsConvertByteOrder updates header byte 17.
    bool bigEndian() const { return header[phs::kByteOrderAt] != phs::kLittleEndian; }
    uint32_t slotOffset(uint32_t slot) const { return phs::load32(&slots[size_t(slot) * 4], bigEndian()); }
    uint8_t unitsPerCharacter() const { return header[phs::kUnitsPerCharAt]; }
    uint32_t storedCheckValue() const { return phs::load32(&header[phs::kCheckValueAt], false); }
};

void PhsFree(PhsDictionary* dictionary);
struct PhsDictionaryDeleter {
    void operator()(PhsDictionary* dictionary) const { PhsFree(dictionary); }
};
using PhsDictionaryPtr = std::unique_ptr<PhsDictionary, PhsDictionaryDeleter>;

// Reads and checks a dictionary. On failure reports the message and
// returns null. Messages: "<path>: <system error text>" when the file cannot
// be opened or is shorter than its header and slot table claim,
// "file is not a dictionary", "unsupported version", "CRC check failed",
// "no memory", "cannot allocate memory".
PhsDictionaryPtr PhsLoad(const std::filesystem::path& path);
// The same without reporting; the message goes to *error.
PhsDictionaryPtr PhsLoadSilently(const std::filesystem::path& path, std::u16string* error);

// Gives back the pages of the file that lookups have brought in; a later
// lookup reads its pages again. The system brings in a few neighbouring
// pages with every page a lookup reads, so a list of phrases whose words
// are scattered over the file would otherwise end up holding most of it.
void PhsReleasePages(const PhsDictionary* dictionary);

// A word's entry in the data area (at its count byte), or null when absent.
// The word is case-folded first (phs::foldWord).
const uint8_t* PhsFind(const PhsDictionary* dictionary, std::string_view word);

// A decoded transcription: n phone bytes and n 16-bit units in one buffer,
// the units at the first even offset after the phones.
class PhsTranscription {
public:
    explicit PhsTranscription(size_t count);

    size_t count() const { return count_; }
    std::span<uint8_t> phones() { return {reinterpret_cast<uint8_t*>(buffer_.get()), count_}; }
    std::span<const uint8_t> phones() const { return {reinterpret_cast<const uint8_t*>(buffer_.get()), count_}; }
    std::span<uint16_t> units() { return {buffer_.get() + (count_ + 1) / 2, count_}; }
    std::span<const uint16_t> units() const { return {buffer_.get() + (count_ + 1) / 2, count_}; }

    // The copy of the word or text, when the caller asked for one.
    const std::optional<std::string>& word() const { return word_; }
    void setWord(std::string word) { word_ = std::move(word); }

private:
    size_t count_;
    std::unique_ptr<uint16_t[]> buffer_;
    std::optional<std::string> word_;
};
using PhsTranscriptionPtr = std::unique_ptr<PhsTranscription>;

// The transcription of one word, or null after reporting
// "cannot find transcription for word '<word>'". The word is 8-bit text in
// the OEM code page (that is how the message shows it).
PhsTranscriptionPtr PhsTranscribeWord(const PhsDictionary* dictionary, std::string_view word, bool copyWord);

// The transcription of a text of several words, split at any of
// " \t.,;:\"<>+/?!()". With `withPauses`, phs::kPausePhone (255) and
// phs::kPauseUnitValue (0xFFFF) stand between two words. A word missing from the dictionary is reported
// (as PhsTranscribeWord does) and makes the whole text fail (null): a
// transcription that silently skips a word would be wrong.
PhsTranscriptionPtr PhsTranscribeText(const PhsDictionary* dictionary, std::string_view text, bool copyText,
                                      bool withPauses);
constexpr std::string_view kPhsTextSeparators = " \t.,;:\"<>+/?!()";

// Converts the slot table, every bucket's entry count and every entry's
// units between little-endian (0) and big-endian (1), then clears the check
// value and sets header byte 17 to `to`. Returns false, changing nothing,
// when from/to are not 0 and 1 in either order, when `from` is not the
// order the dictionary is in, or when its structure is damaged.
bool PhsConvertByteOrder(PhsDictionary* dictionary, int from, int to);

}  // namespace lexaro::engine
