#pragma once
// The engine's phrase transcriber: a phrase of the client's list, as 8-bit
// text in the OEM code page, becomes the unit sequence the decoder searches.
//
// The text splits into words at backslash, '&', space, '.', ',', ':', '"',
// ';', '!', '?', tab and line feed. Each word's units come from the
// dictionary; in the ranked mode a word the dictionary lacks goes to the
// letter-to-sound converter instead. The phrase's units are its words'
// units one after another. A phrase that yields no units (a missing word
// outside the ranked mode, or nothing the converter can pronounce) is shown
// in a "word is absent" box (except in the ranked mode) and becomes the
// single placeholder unit with the text " ", so it keeps its place in the
// list but cannot be recognised.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "engine/dictionary/deferred_letter_to_sound.h"
#include "engine/dictionary/letter_to_sound.h"
#include "engine/dictionary/phs_dictionary.h"

namespace lexaro::engine {

struct TranscribedPhrase {
    std::vector<uint16_t> units;
    std::string text;  // the phrase's 8-bit text, or " " for a placeholder
    bool placeholder = false;
};

constexpr std::string_view kPhraseSeparators = "\\& .,:\";!?\t\n";
constexpr std::u16string_view kWordAbsentCaption = u"word is absent";

class PhraseTranscriber {
public:
    // Either may be null: without a dictionary every word is missing,
    // without a converter the ranked mode has no fallback.
    PhraseTranscriber(const PhsDictionary* dictionary, const LetterToSound* letterToSound);
    // The converter loaded on the first word that needs it; it must outlive
    // the transcriber.
    PhraseTranscriber(const PhsDictionary* dictionary, const DeferredLetterToSound& letterToSound);

    TranscribedPhrase transcribe(std::string_view oemText, bool rankedMode) const;

    static std::vector<std::string_view> splitWords(std::string_view oemText);

    // Words are looked up once: the engine transcribes its client's list
    // for every utterance, and the list rarely changes between two. Only
    // words the dictionary has are remembered (a missing word is looked up,
    // and reported, every time); at most this many, then they start afresh.
    static constexpr size_t kRememberedWords = 4096;

private:
    const LetterToSound* converter() const;
    const std::vector<uint16_t>* remembered(std::string_view word) const;
    void remember(std::string_view word, std::span<const uint16_t> units) const;

    const PhsDictionary* dictionary_;
    const LetterToSound* letterToSound_ = nullptr;
    const DeferredLetterToSound* deferred_ = nullptr;
    // The dictionary's transcriptions of words already looked up, by folded
    // word (lookups fold case the same way).
    mutable std::unordered_map<std::string, std::vector<uint16_t>> known_;
};

}  // namespace lexaro::engine
