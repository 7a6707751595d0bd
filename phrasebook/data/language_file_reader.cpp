/*
 * Parses a language file into its name, topics and phrases, and fails the whole read at the first
 * fault. readLanguageFile opens the file, and Reader walks it in order: the header, then the
 * directory, then each topic record followed by its phrases laid back to back. Every read is
 * bounds-checked through BoundedFile, and counts are validated before they size any allocation.
 * Sounds are only located.
 */
#include "phrasebook/data/language_file_reader.h"

#include <algorithm>
#include <array>
#include <string>

#include "phrasebook/data/binary_io.h"
#include "phrasebook/data/language_file_format.h"

namespace lexaro::phrasebook {

namespace {

using namespace ldformat;

// Reads little-endian code units two bytes at a time and stops at the first zero or at the field's
// end; an odd trailing byte is ignored. A 40-byte name field holding "Thai" and a zero yields 4
// characters.
std::u16string fieldText(const uint8_t* field, size_t bytes) {
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        char16_t c = static_cast<char16_t>(readLe16(field + i));
        if (c == 0) break;
        text += c;
    }
    return text;
}

class Reader {
public:
    explicit Reader(BoundedFile& file) : file_(file) {}

    LanguageFileReadResult run() {
        LanguageFileReadResult result;
        result.status = LanguageFileStatus::Invalid;
        // On failure the partly filled content is dropped, so callers get either the whole file or
        // nothing, and problem_ names the first fault found.
        if (!readAll(result.content)) {
            result.problem = problem_;
            result.content = {};
            return result;
        }
        result.status = LanguageFileStatus::Ok;
        return result;
    }

private:
    bool fail(std::string what) {
        problem_ = std::move(what);
        return false;
    }

    bool readAll(LanguageFileContent& out) {
        std::array<uint8_t, kHeaderSize> header{};
        if (!file_.readAt(0, header.data(), header.size()))
            return fail("the file is shorter than its " + std::to_string(kHeaderSize) + "-byte header");
        out.languageName = fieldText(header.data() + kLanguageNameOffset, kLanguageNameBytes);
        int32_t count = readLeI32(header.data() + kTopicCountOffset);
        if (count <= 0) return true;
        if (count > kMaxTopics)
            return fail("topic count " + std::to_string(count) + " exceeds " + std::to_string(kMaxTopics));
        // This check comes before the allocation, so a huge count in a short file fails here
        // instead of reserving 16 bytes per claimed topic.
        if (!file_.contains(kHeaderSize, static_cast<uint64_t>(count) * kDirectoryEntrySize))
            return fail("the directory of " + std::to_string(count) + " topics runs past the end of the file");

        std::vector<uint8_t> directory(static_cast<size_t>(count) * kDirectoryEntrySize);
        if (!file_.readAt(kHeaderSize, directory.data(), directory.size())) return fail("the directory cannot be read");
        out.topics.reserve(static_cast<size_t>(count));
        for (int32_t t = 0; t < count; ++t) {
            // Entry t's record offset sits at byte 16*t+4 of the directory; the entry's other
            // bytes are not read.
            uint32_t offset = readLe32(&directory[t * kDirectoryEntrySize + kDirectoryRecordOffset]);
            Topic topic;
            if (!readTopic(t, offset, topic)) return false;
            out.topics.push_back(std::move(topic));
        }
        return true;
    }

    bool readTopic(int32_t index, uint64_t offset, Topic& topic) {
        const std::string where = "topic " + std::to_string(index);
        std::array<uint8_t, kTopicRecordSize> record{};
        if (!file_.readAt(offset, record.data(), record.size()))
            return fail(where + ": its record at offset " + std::to_string(offset) + " lies outside the file");
        topic.name = fieldText(record.data(), kTopicNameBytes);
        int32_t phrases = readLeI32(record.data() + kPhraseCountOffset);
        topic.id = readLeI16(record.data() + kTopicIdOffset);
        topic.parentId = readLeI16(record.data() + kParentIdOffset);
        if (topic.id != index) return fail(where + ": its record carries the id " + std::to_string(topic.id));
        if (phrases < 0 || phrases > kMaxPhrasesPerTopic)
            return fail(where + ": phrase count " + std::to_string(phrases));

        // Phrases follow the 64-byte record back to back, and readPhrase advances pos past each
        // one. The reservation below is capped by the bytes left: with 800 of them, at most
        // 800/28+1 = 29 entries are reserved, even when the count says 32767.
        uint64_t pos = offset + kTopicRecordSize;
        // Never trust the count for memory: each phrase takes at least its head.
        topic.phrases.reserve(std::min<uint64_t>(static_cast<uint64_t>(phrases), (file_.size() - pos) / kPhraseHeadSize + 1));
        for (int32_t p = 0; p < phrases; ++p) {
            Phrase phrase;
            if (!readPhrase(where + ", phrase " + std::to_string(p), pos, phrase)) return false;
            topic.phrases.push_back(std::move(phrase));
        }
        return true;
    }

    bool readPhrase(const std::string& where, uint64_t& pos, Phrase& phrase) {
        std::array<uint8_t, kPhraseHeadSize> head{};
        if (!file_.readAt(pos, head.data(), head.size()))
            return fail(where + ": its head at offset " + std::to_string(pos) + " lies outside the file");
        for (size_t i = 0; i < kContextSlots; ++i) phrase.contextTopics[i] = readLeI16(head.data() + 2 * i);
        uint32_t soundSize = readLe32(head.data() + kSoundSizeOffset);
        uint32_t length = readLe32(head.data() + kTextLengthOffset);
        // With at most 2047 code units, the text buffer stays at or below 4094 bytes.
        if (length > kMaxPhraseTextLength)
            return fail(where + ": text of " + std::to_string(length) + " code units (at most " +
                        std::to_string(kMaxPhraseTextLength) + ")");
        uint64_t textAt = pos + kPhraseHeadSize;
        std::vector<uint8_t> text(2ull * length);
        if (!file_.readAt(textAt, text.data(), text.size())) return fail(where + ": its text runs past the end of the file");
        // The text is cut at its first zero code unit, yet pos still advances over all `length`
        // units.
        phrase.text = fieldText(text.data(), text.size());

        uint64_t soundAt = textAt + text.size();
        // The second test keeps the sound's end offset within 32 bits, so the cast below loses
        // nothing.
        if (!file_.contains(soundAt, soundSize) || soundAt + soundSize > UINT32_MAX)
            return fail(where + ": its sound of " + std::to_string(soundSize) + " bytes runs past the end of the file");
        phrase.soundOffset = static_cast<uint32_t>(soundAt);
        phrase.soundSize = soundSize;
        // A head at 100 with 3 code units puts the text at 128..133, a 10-byte sound at 134..143
        // and the next head at 144.
        pos = soundAt + soundSize;
        return true;
    }

    BoundedFile& file_;
    std::string problem_;
};

}  // namespace

// Only an unopenable file is CannotOpen; every later fault is Invalid, as reported by Reader.
LanguageFileReadResult readLanguageFile(const std::filesystem::path& path) {
    BoundedFile file;
    if (!file.open(path)) {
        LanguageFileReadResult result;
        result.status = LanguageFileStatus::CannotOpen;
        result.problem = "the file cannot be opened";
        return result;
    }
    return Reader(file).run();
}

}  // namespace lexaro::phrasebook
