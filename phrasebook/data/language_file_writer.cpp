/*
 * Turns an in-memory LanguagePack into the byte layout the reader accepts. checkPack first rejects
 * anything beyond the format's limits and reports the first fault found. Encoding then writes the
 * header and a zeroed directory, and for each topic its record and phrases, patching each
 * directory entry with the record's offset once that offset is known. writeLanguagePack adds the
 * atomic write to disk.
 */
#include "phrasebook/data/language_file_writer.h"

#include "phrasebook/data/binary_io.h"
#include "phrasebook/data/language_file_format.h"

namespace lexaro::phrasebook {

using namespace ldformat;

namespace {

std::string checkPack(const LanguagePack& pack) {
    if (pack.languageName.size() > kMaxLanguageNameLength)
        return "language name longer than " + std::to_string(kMaxLanguageNameLength) + " characters";
    if (pack.topics.size() > static_cast<size_t>(kMaxTopics)) return "more than " + std::to_string(kMaxTopics) + " topics";
    for (size_t t = 0; t < pack.topics.size(); ++t) {
        const PackTopic& topic = pack.topics[t];
        std::string where = "topic " + std::to_string(t);
        if (topic.name.size() > kMaxTopicNameLength)
            return where + ": name longer than " + std::to_string(kMaxTopicNameLength) + " characters";
        if (topic.phrases.size() > static_cast<size_t>(kMaxPhrasesPerTopic))
            return where + ": more than " + std::to_string(kMaxPhrasesPerTopic) + " phrases";
        for (size_t p = 0; p < topic.phrases.size(); ++p)
            if (topic.phrases[p].text.size() > kMaxPhraseTextLength)
                return where + ", phrase " + std::to_string(p) + ": text longer than " +
                       std::to_string(kMaxPhraseTextLength) + " code units";
    }
    return {};
}

}  // namespace

EncodedPack encodeLanguagePack(const LanguagePack& pack) {
    EncodedPack result;
    result.problem = checkPack(pack);
    if (!result.ok()) return result;

    ByteWriter out;
    // 8 zero bytes, the 40-byte name and the 4-byte count make up the 52-byte header.
    out.zeros(kLanguageNameOffset);
    out.fixedText(pack.languageName, kLanguageNameBytes);
    out.i32(static_cast<int32_t>(pack.topics.size()));
    size_t directoryAt = out.size();
    out.zeros(pack.topics.size() * kDirectoryEntrySize);

    for (size_t t = 0; t < pack.topics.size(); ++t) {
        const PackTopic& topic = pack.topics[t];
        // This check runs before the offset is cast into the directory, so each stored offset fits
        // 32 bits.
        if (out.size() > UINT32_MAX) {
            result.problem = "the pack grows beyond 4 GiB";
            return result;
        }
        writeLe32(&out.bytes()[directoryAt + t * kDirectoryEntrySize + kDirectoryRecordOffset],
                  static_cast<uint32_t>(out.size()));
        out.fixedText(topic.name, kTopicNameBytes);
        out.i32(static_cast<int32_t>(topic.phrases.size()));
        // The id written is the position, as the reader demands. With the padding, the parent
        // lands at byte 60 and the record ends at 64.
        out.i16(static_cast<int16_t>(t));
        out.zeros(2);
        out.i16(topic.parentId);
        out.zeros(2);
        for (const PackPhrase& phrase : topic.phrases) {
            // The phrase head holds 10 context ids (20 bytes), then the sound size and the text
            // length, for 28 bytes in all; the text and the sound follow without padding.
            for (int16_t id : phrase.contextTopics) out.i16(id);
            out.u32(static_cast<uint32_t>(phrase.sound.size()));
            out.u32(static_cast<uint32_t>(phrase.text.size()));
            for (char16_t c : phrase.text) out.u16(c);
            out.raw(phrase.sound);
        }
    }
    // The last topic's phrases can push the total past 4 GiB after that topic's offset check; in
    // that case no bytes are returned.
    if (out.size() > UINT32_MAX) {
        result.problem = "the pack grows beyond 4 GiB";
        return result;
    }
    result.bytes = std::move(out.bytes());
    return result;
}

std::string writeLanguagePack(const std::filesystem::path& path, const LanguagePack& pack) {
    EncodedPack encoded = encodeLanguagePack(pack);
    if (!encoded.ok()) return encoded.problem;
    if (!writeFileAtomically(path, encoded.bytes)) return "cannot write " + path.string();
    return {};
}

}  // namespace lexaro::phrasebook
