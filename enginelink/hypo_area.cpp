/*
 * Implements the engine-side handling of the phrase table. readPhraseList decodes each entry's
 * index, id and text into a PhraseList, and writeInitialRanks writes ranks into the area that are
 * taken from such a list.
 */
#include "enginelink/hypo_area.h"

namespace lexaro::enginelink {

PhraseList readPhraseList(const HypoArea& area) {
    PhraseList list;
    if (!area.valid()) return list;
    list.mode = area.mode();
    uint32_t count = area.command();
    if (count == 0 || count > kMaxPhrases) return list;
    const size_t textUnits = (area.size() - kTextAreaOffset) / 2;
    std::vector<PhraseEntry> phrases;
    phrases.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = area.entryWord(i, kEntryTextOffset);
        // A bad entry throws away the phrases already read but keeps the mode.
        if (offset >= textUnits) return {list.mode, {}};
        const uint8_t* text = area.data() + kTextAreaOffset + size_t(offset) * 2;
        size_t available = textUnits - offset;
        PhraseEntry entry;
        entry.index = i;
        entry.phraseId = area.entryWord(i, kEntryPhraseId);
        bool terminated = false;
        for (size_t k = 0; k < available; ++k) {
            char16_t c = static_cast<char16_t>(text[2 * k] | (text[2 * k + 1] << 8));
            if (c == 0) {
                terminated = true;
                break;
            }
            entry.text += c;
        }
        if (!terminated) return {list.mode, {}};
        phrases.push_back(std::move(entry));
    }
    list.phrases = std::move(phrases);
    return list;
}

void writeInitialRanks(HypoArea& area, const PhraseList& list) {
    for (const auto& p : list.phrases) {
        for (const auto& first : list.phrases) {
            if (first.phraseId == p.phraseId) {
                // Because later phrases overwrite earlier ones, the first entry with a given id
                // ends up with the index of its last duplicate. With ids 7, 9, 7, entry 0 gets
                // rank 2 and entry 1 gets rank 1.
                area.setEntryWord(first.index, kEntryRank, p.index);
                break;
            }
        }
    }
}

}  // namespace lexaro::enginelink
