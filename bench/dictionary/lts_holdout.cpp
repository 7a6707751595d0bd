// Letter-to-sound accuracy on words it never saw: trains on the lexicon
// without every tenth word and converts the held-out words.
//
//   lts_holdout --lexicon cmudict.dict --units units.txt [training options]
//
// Prints the share of held-out words whose phones come out exactly as the
// lexicon's first pronunciation, the same against any of its pronunciations,
// and the phone error rate (edit distance over reference phones).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary/letter_to_sound.h"
#include "engine/dictionary/phs_format.h"
#include "engine/dictionary/pronunciation_lexicon.h"
#include "engine/dictionary/unit_inventory.h"
#include "tools/ltstrain/lts_trainer.h"
#include "tools/ltstrain/training_options.h"

namespace {

using lexaro::engine::PhoneId;

// Levenshtein distance kept in one row: row[j] holds the cost of a's first i phones against b's
// first j, and diagonal carries the previous row's row[j-1] before it is overwritten. For a = (x
// y) and b = (x z) the result is 1, one substitution.
size_t editDistance(const std::vector<PhoneId>& a, const std::vector<PhoneId>& b) {
    std::vector<size_t> row(b.size() + 1);
    // Against an empty a, b's first j phones cost j insertions.
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            // The candidates are deleting a[i-1], inserting b[j-1], and substituting, which is
            // free when the two phones match.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0u : 1u)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Exit status 2 marks a usage error, apart from 1 for a failed load, training or conversion.
int usage() {
    std::fprintf(stderr, "usage: lts_holdout --lexicon FILE --units FILE [--order N] [--min-counts C1,...] "
                         "[--iterations N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lexaro;
    std::string lexiconPath, unitsPath;
    ltstrain::TrainingOptions options = ltstrain::defaultTrainingOptions();
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Every option takes a value, so an option in last place is a usage error.
        if (i + 1 >= argc) return usage();
        std::string value = argv[++i];
        std::string error;
        if (arg == "--lexicon") lexiconPath = value;
        else if (arg == "--units") unitsPath = value;
        else if (!ltstrain::applyTrainingOption(arg, value, &options, &error)) {
            if (!error.empty()) std::fprintf(stderr, "lts_holdout: %s\n", error.c_str());
            return usage();
        }
    }
    if (lexiconPath.empty() || unitsPath.empty()) return usage();

    std::string error;
    auto units = engine::UnitInventory::load(unitsPath, &error);
    // The lexicon is read only when the units loaded, since it is read against them; either
    // failure leaves its reason in error.
    auto all = units ? engine::readLexicon(lexiconPath, *units, {false}, &error) : std::nullopt;
    if (!units || !all) {
        std::fprintf(stderr, "lts_holdout: %s\n", error.c_str());
        return 1;
    }
    // Every pronunciation of every word, and the words in file order with
    // their first pronunciation.
    std::map<std::string, std::vector<std::vector<PhoneId>>> variants;
    std::vector<engine::LexiconEntry> words;
    for (const auto& entry : *all) {
        // Words are folded before grouping, so spellings that foldWord makes equal share one
        // variant list.
        std::string word = engine::phs::foldWord(entry.word);
        if (!ltstrain::isTrainingWord(word)) continue;
        auto& list = variants[word];
        // A word enters words once, with its first pronunciation, however many lines it has.
        if (list.empty()) words.push_back({word, entry.phones});
        list.push_back(entry.phones);
    }
    std::vector<engine::LexiconEntry> training, heldOut;
    // Every tenth word by file position is held out: with 25 words, indices 9 and 19 are held out
    // and the other 23 train.
    for (size_t i = 0; i < words.size(); ++i) (i % 10 == 9 ? heldOut : training).push_back(words[i]);

    auto started = std::chrono::steady_clock::now();
    ltstrain::TrainingReport report;
    auto model = ltstrain::trainLetterToSound(training, *units, options, &report, &error);
    if (!model) {
        std::fprintf(stderr, "lts_holdout: %s\n", error.c_str());
        return 1;
    }
    // This timer covers training only; the next one covers conversion and scoring together.
    double trainSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The size is taken before the model is moved into the converter.
    size_t modelBytes = engine::serializeLtsModel(*model).size();
    auto converter = engine::LetterToSound::fromModel(std::move(*model), *units, &error);
    if (!converter) {
        std::fprintf(stderr, "lts_holdout: %s\n", error.c_str());
        return 1;
    }

    started = std::chrono::steady_clock::now();
    size_t exact = 0, anyVariant = 0, errors = 0, phones = 0;
    for (const auto& entry : heldOut) {
        std::vector<PhoneId> guess = converter->phones(entry.word);
        if (guess == entry.phones) ++exact;
        // Each held-out word has an entry in variants, since every word was added there first.
        for (const auto& v : variants[entry.word])
            if (guess == v) {
                ++anyVariant;
                break;
            }
        // The distance is taken against the first pronunciation only, the same reference as the
        // exact count.
        errors += editDistance(guess, entry.phones);
        phones += entry.phones.size();
    }
    double convertSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("training words        %zu (%zu not aligned), held out %zu\n", training.size(), report.unaligned,
                heldOut.size());
    std::printf("model                 order %u, %zu graphones, %zu contexts, %zu n-grams, %zu bytes\n",
                options.ngram.order, report.graphones, report.nodes, report.arcs, modelBytes);
    std::printf("training time         %.1f s\n", trainSeconds);
    std::printf("conversion            %.0f words/s\n", double(heldOut.size()) / convertSeconds);
    std::printf("word accuracy         %.2f %% (first pronunciation)\n", 100.0 * double(exact) / double(heldOut.size()));
    std::printf("word accuracy, any    %.2f %% (any listed pronunciation)\n",
                100.0 * double(anyVariant) / double(heldOut.size()));
    // The rate can exceed 100 % when guesses are longer than their references.
    std::printf("phone error rate      %.2f %% (first pronunciation)\n", 100.0 * double(errors) / double(phones));
    return 0;
}
