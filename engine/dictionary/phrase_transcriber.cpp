#include "engine/dictionary/phrase_transcriber.h"

#include "engine/dictionary/unit_inventory.h"
#include "platform/codepage.h"
#include "platform/message_box.h"

namespace lexaro::engine {

PhraseTranscriber::PhraseTranscriber(const PhsDictionary* dictionary, const LetterToSound* letterToSound)
    : dictionary_(dictionary), letterToSound_(letterToSound) {}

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

TranscribedPhrase PhraseTranscriber::transcribe(std::string_view oemText, bool rankedMode) const {
    TranscribedPhrase phrase;
    bool failed = false;
    for (std::string_view word : splitWords(oemText)) {
        if (rankedMode && !PhsFind(dictionary_, word)) {
            // The ranked mode pronounces what it can by rule and asks nobody.
            std::vector<uint16_t> units;
            if (letterToSound_) units = letterToSound_->units(word);
            if (units.empty()) {
                failed = true;
                break;
            }
            phrase.units.insert(phrase.units.end(), units.begin(), units.end());
            continue;
        }
        PhsTranscriptionPtr transcription = PhsTranscribeWord(dictionary_, word, false);
        if (!transcription) {
            failed = true;
            break;
        }
        auto units = transcription->units();
        phrase.units.insert(phrase.units.end(), units.begin(), units.end());
    }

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
