/*
 * Turns a pronunciation lexicon into a letter-to-sound model. It checks the graphone shapes and
 * numbers the inventory's phones in order. It folds the lexicon words and keeps only plain ones,
 * then aligns them into graphones. Each graphone becomes a token, and each aligned word becomes a
 * token sequence that feeds the backoff n-gram estimate. Every failure goes through one helper,
 * which sets the error text when there is one and returns no model. The report is written only
 * once a consistent model is built.
 */
#include "tools/ltstrain/lts_trainer.h"

#include <array>

#include "engine/dictionary/phs_format.h"

namespace lexaro::ltstrain {

bool isTrainingWord(std::string_view word) {
    if (word.empty()) return false;
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || c == '\'' || c == '-')) return false;
    return true;
}

std::optional<engine::LtsModel> trainLetterToSound(const std::vector<engine::LexiconEntry>& lexicon,
                                                   const engine::UnitInventory& units,
                                                   const TrainingOptions& options, TrainingReport* report,
                                                   std::string* error) {
    // Each early return below goes through this helper, so a null error pointer is allowed and
    // simply gets no message.
    auto fail = [&](const std::string& message) -> std::optional<engine::LtsModel> {
        if (error) *error = message;
        return std::nullopt;
    };
    for (const GraphoneShape& s : options.aligner.shapes)
        if (s.letters < 1 || s.letters > engine::LtsModel::kMaxLetters || s.phones > engine::LtsModel::kMaxPhones)
            return fail("graphone shapes take one or two letters and up to two phones");

    engine::LtsModel model;
    // Model phones are the inventory's phones, in its order.
    std::array<int, 256> phoneIndex;
    // -1 marks an inventory id with no phone, so a lexicon phone outside the inventory is caught
    // below instead of mapping to index 0.
    phoneIndex.fill(-1);
    for (const auto& phone : units.phones()) {
        phoneIndex[phone.id] = int(model.phoneNames.size());
        model.phoneNames.push_back(phone.name);
    }

    TrainingReport counts;
    std::vector<TrainingWord> words;
    for (const engine::LexiconEntry& entry : lexicon) {
        std::string letters = engine::phs::foldWord(entry.word);
        // Words are tested after folding, so capitals count as letters here; a word with a dot or
        // digit is counted as skipped and not trained on.
        if (!isTrainingWord(letters)) {
            ++counts.skipped;
            continue;
        }
        TrainingWord w{std::move(letters), {}};
        for (engine::PhoneId p : entry.phones) {
            if (phoneIndex[p] < 0) return fail("the lexicon uses a phone the inventory lacks");
            w.phones.push_back(uint8_t(phoneIndex[p]));
        }
        words.push_back(std::move(w));
    }
    counts.words = words.size();
    // An empty lexicon, or one whose words are all skipped, stops here before alignment.
    if (words.empty()) return fail("the lexicon has no words to train on");

    Alignment alignment = alignLexicon(words, options.aligner);
    counts.unaligned = alignment.unaligned;
    counts.graphones = alignment.graphones.size();
    // Token ids are uint16_t and graphone g becomes token g + 2. So 65533 graphones (ids up to
    // 65534) pass, while 65534 give 65536 > 0xFFFF and fail.
    if (alignment.graphones.size() + 2 > 0xFFFF) return fail("too many graphones");

    // Tokens 0 and 1 are reserved, which is why every graphone index is shifted by 2 below.
    model.tokens.resize(2);  // end and start markers
    for (const Graphone& g : alignment.graphones) {
        engine::LtsModel::Token token;
        token.letterCount = uint8_t(g.letters.size());
        token.phoneCount = uint8_t(g.phones.size());
        for (size_t i = 0; i < g.letters.size(); ++i) token.letters[i] = static_cast<uint8_t>(g.letters[i]);
        for (size_t i = 0; i < g.phones.size(); ++i) token.phones[i] = g.phones[i];
        model.tokens.push_back(token);
    }
    std::vector<std::vector<uint16_t>> sequences;
    sequences.reserve(alignment.words.size());
    for (const auto& path : alignment.words) {
        // An empty path adds no sequence, so it teaches the n-gram nothing.
        if (path.empty()) continue;
        std::vector<uint16_t> tokens;
        for (uint32_t g : path) tokens.push_back(uint16_t(g + 2));
        sequences.push_back(std::move(tokens));
    }
    std::string why;
    // The token count passed in includes the two reserved markers, so the n-gram sees the whole id
    // range.
    if (!buildBackoffNgram(sequences, model.tokens.size(), options.ngram, &model, &why)) return fail(why);
    if (!model.isConsistent(&why)) return fail("internal error: " + why);
    counts.nodes = model.nodes.size();
    counts.arcs = model.arcs.size();
    if (report) *report = counts;
    return model;
}

}  // namespace lexaro::ltstrain
