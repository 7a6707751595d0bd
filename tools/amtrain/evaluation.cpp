/*
 * Measures recognition on synthesised speech. Each list's phrases are turned into unit sequences
 * through the lexicons. Every phrase is then spoken `copies` times with seeded random voicing,
 * padded with silence, and turned into features both clean and with white noise added. Each sample
 * is decided among the list's phrases by both model sets. For each list and condition one line is
 * logged with the best-choice rate, the accepted rate and the time per sample, with optional
 * confusion lines, and a final line gives the totals.
 */
#include "tools/amtrain/evaluation.h"

#include <chrono>
#include <cstdio>
#include <map>

#include "engine/dictionary/pronunciation_lexicon.h"
#include "engine/models/model_set.h"
#include "tools/amtrain/augmentation.h"
#include "tools/amtrain/corpus_text.h"
#include "tools/amtrain/phrase_scorer.h"
#include "tools/amtrain/sentence_phones.h"
#include "tools/amtrain/utterance_set.h"
#include "tools/amtrain/voicing.h"

namespace lexaro::amtrain {

namespace {

// `truth` is the index of the spoken phrase in its list. `clean` and `noisy` hold the features of
// the same padded audio.
struct Sample {
    int truth = 0;
    std::vector<int16_t> clean, noisy;  // features
};

// Silence around the words, at least 1.1 s in all.
std::vector<int16_t> padded(const std::vector<int16_t>& speech) {
    // 6400 silent samples are added and split between both ends, with at least 17600 samples in
    // all. For example, 10000 speech samples give a total of 17600 with 3800 before and 3800
    // after, and 12000 give 18400 with 3200 on each side.
    const size_t total = std::max<size_t>(speech.size() + 6400, 17600);
    const size_t lead = (total - speech.size()) / 2;
    std::vector<int16_t> out(total, 0);
    std::copy(speech.begin(), speech.end(), out.begin() + static_cast<std::ptrdiff_t>(lead));
    return out;
}

}  // namespace

bool runEvaluation(const EvaluationOptions& o, const std::function<void(const std::string&)>& log,
                   std::string* error) {
    auto inventory = engine::UnitInventory::load(o.modelFolder / "units.txt", error);
    if (!inventory) return false;
    SentencePhones phones;
    for (const auto& path : o.lexicons) {
        auto entries = engine::readLexicon(path, *inventory, engine::LexiconOptions{}, error);
        if (!entries) return false;
        phones.addLexicon(*entries);
    }
    std::string reason;
    auto cd = engine::ModelSet::tryLoad(o.modelFolder / "cd.hmm", &reason);
    auto cd1 = engine::ModelSet::tryLoad(o.modelFolder / "cd1.hmm", &reason);
    // Both model sets are needed, because every sample is decided with each of them, so either
    // failing to load ends the run.
    if (!cd || !cd1) {
        if (error) *error = "cannot load the models: " + reason;
        return false;
    }
    const VoicePool& pool = o.voices;
    int totalRight[2] = {0, 0}, totalCount = 0;
    for (const auto& listPath : o.lists) {
        auto texts = readSentenceFile(listPath, error);
        if (!texts) return false;
        std::vector<std::vector<uint16_t>> phrases;
        std::vector<std::vector<WordPhones>> words;
        for (const auto& text : *texts) {
            std::string missing;
            auto w = phones.lookUp(text, &missing);
            if (!w) {
                if (error) *error = "no pronunciation for \"" + missing + "\" in " + listPath.string();
                return false;
            }
            phrases.push_back(*unitsOfWords(*inventory, *w));
        }
        // Samples are laid out phrase by phrase: sample j is copy j % copies of phrase j / copies.
        // With 3 copies, j = 7 is copy 1 of phrase 2.
        std::vector<Sample> samples(texts->size() * o.copies);
        // One thread: the synthesisers share the process's random state, and
        // the check must come out the same every time.
        uint64_t listSeed = 1469598103934665603ull;  // FNV-1a of the list's name
        for (unsigned char c : listPath.filename().string()) listSeed = (listSeed ^ c) * 1099511628211ull;
        for (size_t j = 0; j < samples.size(); ++j) {
            const size_t phrase = j / o.copies;
            // The random source is keyed by the seed, the phrase, the copy and the list's hash.
            // Each sample's voice and noise therefore depend only on these, not on the order in
            // which samples are made.
            RandomSource random(o.seed, phrase, j % o.copies, listSeed);
            auto audio = speak((*texts)[phrase], drawVoicing(pool, random), nullptr);
            if (!audio) continue;
            std::vector<int16_t> clean = padded(audio->samples);
            // The noisy version starts from the same padded clean audio, so the two conditions
            // differ only by the added noise.
            std::vector<int16_t> noisy = clean;
            addWhiteNoise(noisy, 10.0, random);
            samples[j].truth = static_cast<int>(phrase);
            samples[j].clean = engineFeatures(clean);
            samples[j].noisy = engineFeatures(noisy);
        }

        for (int condition = 0; condition < 2; ++condition) {
            std::string line = listPath.filename().string() + (condition == 0 ? " clean:" : " white 10 dB:");
            std::vector<std::string> errorLines;
            // `m` picks the model set. Index 0 is cd and 1 is cd1, matching `totalRight` and the
            // labels.
            for (int m = 0; m < 2; ++m) {
                const engine::ModelSet& set = m == 0 ? *cd : *cd1;
                int right = 0, accepted = 0;
                std::map<std::pair<int, int>, int> confusions;  // (said, heard) -> copies
                const auto start = std::chrono::steady_clock::now();
                for (const Sample& s : samples) {
                    const auto& f = condition == 0 ? s.clean : s.noisy;
                    // The frame count is the number of feature values divided by `kDimension`.
                    PhraseDecision d = decidePhrase(set, inventory->pauseUnit(), phrases, f.data(),
                                                    static_cast<int>(f.size() / kDimension));
                    if (d.best == s.truth) ++right;
                    else ++confusions[{s.truth, d.best}];
                    // A sample counts as accepted only when the decision is both right and
                    // accepted, so the accepted rate is never above the best rate.
                    if (d.best == s.truth && d.accepted) ++accepted;
                }
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                const double n = static_cast<double>(samples.size());
                char buffer[200];
                std::snprintf(buffer, sizeof buffer, "  %s %5.1f %% best, %5.1f %% accepted, %5.1f ms", m == 0 ? "cd" : "cd1",
                              100.0 * right / n, 100.0 * accepted / n, ms / n);
                line += buffer;
                totalRight[m] += right;
                if (o.listErrors)
                    for (const auto& [pair, count] : confusions)
                        errorLines.push_back("    " + std::string(m == 0 ? "cd" : "cd1") + " " + std::to_string(count) +
                                             "x \"" + (*texts)[static_cast<size_t>(pair.first)] + "\" heard as " +
                                             (pair.second < 0 ? std::string("nothing")
                                                              : "\"" + (*texts)[static_cast<size_t>(pair.second)] + "\""));
            }
            // `totalCount` grows once per condition, not once per model, so each model's overall
            // rate is over samples × conditions.
            totalCount += static_cast<int>(samples.size());
            log(line);
            for (const auto& errorLine : errorLines) log(errorLine);
        }
    }
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "all: cd %.1f %%, cd1 %.1f %% best of %d", 100.0 * totalRight[0] / totalCount,
                  100.0 * totalRight[1] / totalCount, totalCount);
    log(buffer);
    return true;
}

}  // namespace lexaro::amtrain
