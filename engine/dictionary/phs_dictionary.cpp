#include "engine/dictionary/phs_dictionary.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "engine/dictionary/phs_report.h"
#include "platform/codepage.h"
#include "platform/text.h"

namespace lexaro::engine {

namespace {

constexpr std::u16string_view kNotADictionary = u"file is not a dictionary";
constexpr std::u16string_view kUnsupportedVersion = u"unsupported version";
constexpr std::u16string_view kCrcCheckFailed = u"CRC check failed";
constexpr std::u16string_view kNoMemory = u"no memory";
constexpr std::u16string_view kCannotAllocate = u"cannot allocate memory";

// One entry of a bucket, located with every bound checked.
struct EntryView {
    size_t offset = 0;  // of its count byte in the data area
    uint8_t count = 0;  // n, the number of units
    std::string_view word;
    size_t next = 0;    // offset of the following entry
};

std::optional<EntryView> readEntry(std::span<const uint8_t> data, size_t offset) {
    if (offset >= data.size() || data.size() - offset < 2) return std::nullopt;
    EntryView entry;
    entry.offset = offset;
    entry.count = data[offset];
    size_t wordAt = offset + phs::wordOffset(entry.count);
    if (wordAt >= data.size()) return std::nullopt;
    const void* end = std::memchr(data.data() + wordAt, 0, data.size() - wordAt);
    if (!end) return std::nullopt;
    size_t terminator = static_cast<const uint8_t*>(end) - data.data();
    if (terminator == wordAt) return std::nullopt;  // an empty word has no decoding key
    entry.word = std::string_view(reinterpret_cast<const char*>(data.data() + wordAt), terminator - wordAt);
    entry.next = phs::evenUp(terminator + 1);
    return entry;
}

// The bucket at a slot's offset: its entry count, or nullopt when the count
// itself lies outside the data area or at an odd offset.
std::optional<uint16_t> bucketCount(std::span<const uint8_t> data, uint32_t offset, bool bigEndian) {
    if (offset % 2 != 0 || offset >= data.size() || data.size() - offset < 2) return std::nullopt;
    return phs::load16(data.data() + offset, bigEndian);
}

int compareBytes(std::string_view a, std::string_view b) {
    int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0) return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Walks every bucket, reading counts and offsets in the given byte order,
// calling onBucket(bucketOffset) and onEntry(entry) for each. False when
// anything reaches outside the data area, or when a bucket or entry is
// reached a second time: a sound file never shares them, and refusing that
// keeps a crafted file from making this walk (or lookups) take quadratic
// time.
template <typename OnBucket, typename OnEntry>
bool walkBuckets(const PhsDictionary& dict, bool bigEndian, OnBucket onBucket, OnEntry onEntry) {
    std::span<const uint8_t> data(dict.data.data(), dict.dataSize);
    std::vector<bool> started(data.size() / 2 + 1, false);  // by even offset
    auto claim = [&](size_t offset) {
        if (started[offset / 2]) return false;
        started[offset / 2] = true;
        return true;
    };
    for (uint32_t slot = 0; slot < dict.slotCount; ++slot) {
        uint32_t offset = phs::load32(&dict.slots[size_t(slot) * 4], bigEndian);
        if (offset == 0) continue;
        auto count = bucketCount(data, offset, bigEndian);
        if (!count || !claim(offset)) return false;
        onBucket(offset);
        size_t at = size_t(offset) + 2;
        for (uint16_t i = 0; i < *count; ++i) {
            auto entry = readEntry(data, at);
            if (!entry || !claim(at)) return false;
            onEntry(*entry);
            at = entry->next;
        }
    }
    return true;
}

std::u16string systemError(const std::filesystem::path& path, std::string_view text) {
    return platform::utf8ToUtf16(path.string()) + u": " + platform::utf8ToUtf16(text);
}

// The checks read the whole file once, front to back; the pages behind
// them are given back as they go, so that loading never holds the whole
// file resident at once.
constexpr size_t kReleaseStep = 256 * 1024;

PhsDictionaryPtr loadChecked(const std::filesystem::path& path, std::u16string* error) {
    auto fail = [&](std::u16string message) {
        *error = std::move(message);
        return PhsDictionaryPtr();
    };
    auto readFailure = [&](int err) {
        return fail(systemError(path, err != 0 ? std::strerror(err) : "unexpected end of file"));
    };

    int err = 0;
    std::unique_ptr<platform::FileView> file = platform::FileView::open(path, &err);
    if (!file) return fail(err == ENOMEM ? std::u16string(kCannotAllocate) : systemError(path, std::strerror(err)));
    const std::span<const uint8_t> bytes = file->bytes();
    const uint64_t fileSize = bytes.size();

    PhsDictionaryPtr dict(new (std::nothrow) PhsDictionary);
    if (!dict) return fail(std::u16string(kNoMemory));
    dict->path = path;

    if (fileSize < phs::kHeaderSize) return readFailure(0);
    std::copy(bytes.begin(), bytes.begin() + phs::kHeaderSize, dict->header.begin());
    // The magic is checked before the version: a file of another kind is
    // reported as such, not as a dictionary of an unknown version.
    if (std::memcmp(dict->header.data() + phs::kMagicAt, phs::kMagic, 4) != 0)
        return fail(std::u16string(kNotADictionary));
    if (phs::load16(&dict->header[phs::kVersionAt], false) != phs::kVersion)
        return fail(std::u16string(kUnsupportedVersion));

    uint32_t slotCount = phs::load32(&dict->header[phs::kSlotCountAt], false);
    if (slotCount == 0) return fail(std::u16string(kNotADictionary));  // nothing could be hashed into it
    uint64_t slotBytes = uint64_t(slotCount) * 4;
    if (phs::kHeaderSize + slotBytes > fileSize) return readFailure(0);  // the slot table would run short
    dict->slots = bytes.subspan(phs::kHeaderSize, slotBytes);
    dict->slotCount = slotCount;

    uint64_t dataSize = fileSize - phs::kHeaderSize - slotBytes;
    if (dataSize != phs::load32(&dict->header[phs::kDataSizeAt], false))
        return fail(std::u16string(kUnsupportedVersion));
    dict->data = bytes.subspan(phs::kHeaderSize + slotBytes);
    dict->dataSize = static_cast<uint32_t>(dataSize);

    phs::CheckValueSum sum;
    sum.add(std::span<const uint8_t>(dict->header).subspan(phs::kCheckedFrom));
    for (size_t at = phs::kHeaderSize; at < bytes.size(); at += kReleaseStep) {
        const size_t length = std::min(kReleaseStep, bytes.size() - at);
        sum.add(bytes.subspan(at, length));
        file->release(at, length);
    }
    if (sum.value() != dict->storedCheckValue()) return fail(std::u16string(kCrcCheckFailed));

    dict->file = std::move(file);
    if (dict->bigEndian() && !PhsConvertByteOrder(dict.get(), phs::kBigEndian, phs::kLittleEndian))
        return fail(std::u16string(kNotADictionary));
    size_t released = 0;
    const size_t dataAt = phs::kHeaderSize + slotBytes;
    bool sound = walkBuckets(
        *dict, dict->bigEndian(),
        [&](uint32_t bucket) {
            // Buckets follow one another in the file; a file laid out
            // otherwise only reads some pages twice.
            if (bucket > released + kReleaseStep) {
                dict->file->release(dataAt + released, bucket - released);
                released = bucket;
            }
        },
        [](const EntryView&) {});
    if (!sound) return fail(std::u16string(kNotADictionary));
    dict->file->release(0, dict->file->size());
    dict->file->expectRandomAccess();
    return dict;
}

}  // namespace

void PhsFree(PhsDictionary* dictionary) { delete dictionary; }

PhsDictionaryPtr PhsLoadSilently(const std::filesystem::path& path, std::u16string* error) {
    std::u16string message;
    PhsDictionaryPtr dict = loadChecked(path, &message);
    if (!dict && error) *error = std::move(message);
    return dict;
}

PhsDictionaryPtr PhsLoad(const std::filesystem::path& path) {
    std::u16string message;
    PhsDictionaryPtr dict = loadChecked(path, &message);
    if (!dict) phsReportError(message);
    return dict;
}

void PhsReleasePages(const PhsDictionary* dictionary) {
    if (dictionary && dictionary->file) dictionary->file->release(0, dictionary->file->size());
}

const uint8_t* PhsFind(const PhsDictionary* dictionary, std::string_view word) {
    if (!dictionary || dictionary->slotCount == 0 || dictionary->slots.size() < size_t(dictionary->slotCount) * 4)
        return nullptr;
    std::string folded = phs::foldWord(word);
    uint32_t slot = phs::hashWord(folded, dictionary->slotCount);
    uint32_t offset = dictionary->slotOffset(slot);
    if (offset == 0) return nullptr;

    std::span<const uint8_t> data(dictionary->data.data(), std::min<size_t>(dictionary->dataSize, dictionary->data.size()));
    auto count = bucketCount(data, offset, dictionary->bigEndian());
    if (!count) return nullptr;
    size_t at = size_t(offset) + 2;
    for (uint16_t i = 0; i < *count; ++i) {
        auto entry = readEntry(data, at);
        if (!entry) return nullptr;
        int order = compareBytes(entry->word, folded);
        if (order >= 0) return order == 0 ? data.data() + entry->offset : nullptr;
        at = entry->next;
    }
    return nullptr;
}

PhsTranscription::PhsTranscription(size_t count)
    : count_(count), buffer_(std::make_unique<uint16_t[]>(((3 * count + 1) & ~size_t(1)) / 2)) {}

PhsTranscriptionPtr PhsTranscribeWord(const PhsDictionary* dictionary, std::string_view word, bool copyWord) {
    const uint8_t* entry = PhsFind(dictionary, word);
    if (!entry) {
        phsReportError(u"cannot find transcription for word '" + platform::oemToUtf16(word) + u"'");
        return nullptr;
    }
    size_t n = entry[0];
    // PhsFind checked that the entry and its terminated word lie inside the
    // data area, so every offset below does too.
    std::string_view stored(reinterpret_cast<const char*>(entry + phs::wordOffset(n)));
    uint32_t hash = phs::hashWord(stored, dictionary->slotCount);
    bool bigEndian = dictionary->bigEndian();

    auto result = std::make_unique<PhsTranscription>(n);
    auto phones = result->phones();
    auto units = result->units();
    for (size_t i = 0; i < n; ++i) {
        uint32_t key = phs::keyOf(stored, hash, i);
        phones[i] = static_cast<uint8_t>(entry[2 + i] + key);
        units[i] = static_cast<uint16_t>(phs::load16(entry + phs::unitsOffset(n) + 2 * i, bigEndian) + key);
    }
    if (copyWord) result->setWord(std::string(word));
    return result;
}

PhsTranscriptionPtr PhsTranscribeText(const PhsDictionary* dictionary, std::string_view text, bool copyText,
                                      bool withPauses) {
    std::vector<PhsTranscriptionPtr> words;
    size_t total = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(kPhsTextSeparators, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) {
            auto word = PhsTranscribeWord(dictionary, text.substr(start, end - start), false);
            if (!word) return nullptr;
            total += word->count();
            words.push_back(std::move(word));
        }
        start = end + 1;
    }
    if (withPauses && words.size() > 1) total += words.size() - 1;

    auto result = std::make_unique<PhsTranscription>(total);
    auto phones = result->phones();
    auto units = result->units();
    size_t at = 0;
    for (size_t w = 0; w < words.size(); ++w) {
        if (withPauses && w > 0) {
            phones[at] = phs::kPausePhone;
            units[at] = phs::kPauseUnitValue;
            ++at;
        }
        auto wordPhones = words[w]->phones();
        auto wordUnits = words[w]->units();
        std::copy(wordPhones.begin(), wordPhones.end(), phones.begin() + at);
        std::copy(wordUnits.begin(), wordUnits.end(), units.begin() + at);
        at += wordPhones.size();
    }
    if (copyText) result->setWord(std::string(text));
    return result;
}

bool PhsConvertByteOrder(PhsDictionary* dictionary, int from, int to) {
    if (!dictionary) return false;
    bool valid = (from == phs::kLittleEndian && to == phs::kBigEndian) ||
                 (from == phs::kBigEndian && to == phs::kLittleEndian);
    if (!valid || dictionary->bigEndian() != (from == phs::kBigEndian)) return false;
    if (dictionary->slots.size() < size_t(dictionary->slotCount) * 4 || dictionary->data.size() < dictionary->dataSize)
        return false;
    bool fromBig = from == phs::kBigEndian;
    // Find every 16-bit field first, reading in the old order, so that a
    // damaged dictionary is never left half converted.
    std::vector<size_t> fields;
    bool sound = walkBuckets(
        *dictionary, fromBig, [&](uint32_t bucket) { fields.push_back(bucket); },
        [&](const EntryView& entry) {
            size_t units = entry.offset + phs::unitsOffset(entry.count);
            for (size_t i = 0; i < entry.count; ++i) fields.push_back(units + 2 * i);
        });
    if (!sound) return false;

    // The dictionary's own copy of the pages it changes.
    platform::FileView* file = dictionary->file.get();
    if (!file || !file->makeWritable()) return false;
    const std::span<const uint8_t> image = file->bytes();
    auto writable = [&](std::span<const uint8_t> part) {
        return file->writableBytes().data() + (part.data() - image.data());
    };
    auto inImage = [&](std::span<const uint8_t> part) {
        return part.data() >= image.data() && part.data() + part.size() <= image.data() + image.size();
    };
    if (!inImage(dictionary->data) || !inImage(dictionary->slots)) return false;
    uint8_t* data = writable(dictionary->data);
    uint8_t* slots = writable(dictionary->slots);

    // All fields sit at even offsets; swapping each one once keeps a field
    // that two structures overlap on from being swapped back.
    std::vector<bool> swapped(dictionary->dataSize / 2 + 1, false);
    for (size_t at : fields) {
        if (swapped[at / 2]) continue;
        swapped[at / 2] = true;
        std::swap(data[at], data[at + 1]);
    }
    for (uint32_t slot = 0; slot < dictionary->slotCount; ++slot) {
        uint8_t* p = &slots[size_t(slot) * 4];
        std::swap(p[0], p[3]);
        std::swap(p[1], p[2]);
    }
    phs::store32(&dictionary->header[phs::kCheckValueAt], 0, false);
    dictionary->header[phs::kByteOrderAt] = static_cast<uint8_t>(to);
    return true;
}

}  // namespace lexaro::engine
