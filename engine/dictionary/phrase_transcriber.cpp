/*
 * Turns a phrase into units word by word. Each word is first looked for in a cache of earlier
 * dictionary lookups, then in the dictionary; in the ranked mode a word the dictionary lacks goes
 * to the letter-to-sound converter instead. The first word that fails stops the phrase, and the
 * whole phrase becomes the placeholder.
 */
#include "engine/dictionary/phrase_transcriber.h"

#include "engine/dictionary/unit_inventory.h"
#include "platform/codepage.h"
#include "platform/message_box.h"

namespace lexaro::engine {

PhraseTranscriber::PhraseTranscriber(const PhsDictionary* dictionary, const LetterToSound* letterToSound)
    : dictionary_(dictionary), letterToSound_(letterToSound) {}

PhraseTranscriber::PhraseTranscriber(const PhsDictionary* dictionary, const DeferredLetterToSound& letterToSound)
    : dictionary_(dictionary), deferred_(&letterToSound) {}

// A converter given directly wins; otherwise the deferred one is asked on each call.
const LetterToSound* PhraseTranscriber::converter() const {
    if (letterToSound_) return letterToSound_;
    return deferred_ ? deferred_->get() : nullptr;
}

// Runs of separators give no empty words. Example: "a, b" gives "a" and "b".
std::vector<std::string_view> PhraseTranscriber::splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(kPhraseSeparators, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

const std::vector<uint16_t>* PhraseTranscriber::remembered(std::string_view word) const {
    auto it = known_.find(phs::foldWord(word));
    return it == known_.end() ? nullptr : &it->second;
}

void PhraseTranscriber::remember(std::string_view word, std::span<const uint16_t> units) const {
    // When the cache is full it is emptied all at once, not trimmed.
    if (known_.size() >= kRememberedWords) known_.clear();
    known_.emplace(phs::foldWord(word), std::vector<uint16_t>(units.begin(), units.end()));
}

TranscribedPhrase PhraseTranscriber::transcribe(std::string_view oemText, bool rankedMode) const {
    TranscribedPhrase phrase;
    bool failed = false;
    bool lookedUp = false;
    for (std::string_view word : splitWords(oemText)) {
        // A cached word never touches the dictionary, so it leaves lookedUp false.
        if (const std::vector<uint16_t>* units = remembered(word)) {
            phrase.units.insert(phrase.units.end(), units->begin(), units->end());
            continue;
        }
        lookedUp = true;
        // Converter output is never cached, so such a word is converted again on every phrase.
        if (rankedMode && !PhsFind(dictionary_, word)) {
            // The ranked mode pronounces what it can by rule and asks nobody.
            std::vector<uint16_t> units;
            if (const LetterToSound* lts = converter()) units = lts->units(word);
            if (units.empty()) {
                failed = true;
                break;
            }
            phrase.units.insert(phrase.units.end(), units.begin(), units.end());
            continue;
        }
        // PhsTranscribeWord reports a missing word itself, in both modes.
        PhsTranscriptionPtr transcription = PhsTranscribeWord(dictionary_, word, false);
        if (!transcription) {
            failed = true;
            break;
        }
        auto units = transcription->units();
        phrase.units.insert(phrase.units.end(), units.begin(), units.end());
        remember(word, units);
    }
    // The dictionary keeps resident only what one phrase's lookups read.
    if (lookedUp) PhsReleasePages(dictionary_);

    // Empty units also cover a phrase with no words at all. The message box is shown only outside
    // the ranked mode.
    if (failed || phrase.units.empty()) {
        if (!rankedMode) platform::messageBox(platform::oemToUtf16(oemText), kWordAbsentCaption, platform::kMbOk);
        phrase.units.assign(1, kPlaceholderUnit);
        phrase.text.assign(1, ' ');
        phrase.placeholder = true;
        return phrase;
    }
    phrase.text = std::string(oemText);
    return phrase;
}

}  // namespace lexaro::engine
