/*
 * Runs the whole acoustic training: reads the unit table, lexicons and corpus, synthesises or
 * loads cached utterances, and derives a variance floor from the global feature spread.
 * Context-independent models train from a flat start and grow in mixture size; optionally their
 * alignments drive context clustering, and context units start from merged copies of their phone's
 * states before growing. The final models are aligned again to count tied weights over a trained
 * codebook (cd1.hmm) beside the mixture file cd.hmm, and an optional held-out check decodes fresh
 * voices against both. Failures stop the run through error; progress goes to log.
 */
#include "tools/amtrain/training_pipeline.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "engine/dictionary/pronunciation_lexicon.h"
#include "engine/dictionary/unit_inventory.h"
#include "engine/models/model_set.h"
#include "platform/whole_file.h"
#include "tools/amtrain/context_clustering.h"
#include "tools/amtrain/corpus_text.h"
#include "tools/amtrain/forced_alignment.h"
#include "tools/amtrain/model_export.h"
#include "tools/amtrain/phrase_scorer.h"
#include "tools/amtrain/reestimation.h"
#include "tools/amtrain/sentence_phones.h"
#include "tools/amtrain/tied_codebook.h"
#include "tools/amtrain/utterance_set.h"

namespace lexaro::amtrain {

namespace {

using Log = std::function<void(const std::string&)>;

// Formats into a fixed 512-byte buffer; longer messages are cut off by snprintf.
std::string format(const char* pattern, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

// Measures from construction; there is no reset, so a new one is made per interval.
class Stopwatch {
public:
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

bool readText(const std::filesystem::path& path, std::string& text, std::string* error) {
    std::string why;
    auto content = platform::readWholeFile(path, &why);
    if (!content) {
        if (error) *error = "cannot read " + path.string() + ": " + why;
        return false;
    }
    text = std::move(*content);
    return true;
}

bool writeText(const std::filesystem::path& path, const std::string& text, std::string* error) {
    if (platform::writeFileAtomically(path, text.data(), text.size())) return true;
    if (error) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
}

// What the utterance cache depends on.
std::string cacheKey(const TrainingOptions& o, const std::vector<CorpusLine>& corpus) {
    // Byte-wise xor-and-multiply hash over every text and its rendition count plus the voice
    // signature; each string ends with an extra 0xFF step so that "ab","c" and "a","bc" hash
    // apart.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::string_view s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xFF) * 1099511628211ull;
    };
    for (const auto& line : corpus) {
        mix(line.text);
        mix(std::to_string(line.renditions));
    }
    mix(o.voices.signature());
    // The version changes whenever the same voicing comes to sound different
    // or the front end analyses it differently (v6: Flite's awb and rms
    // follow their pitch factor; v7: the power spectrum's scale).
    return format("v7 seed %llu aug %d corpus %016llx", static_cast<unsigned long long>(o.seed),
                  o.augmentation ? 1 : 0, static_cast<unsigned long long>(h));
}

// One Gaussian with the mixture's overall mean and variance.
StateModel merged(const StateModel& state) {
    // Moment matching: the mean is the weight-normalised mean, the variance the normalised second
    // moment minus the squared mean. E.g. two equal-weight components at means -1 and 1 with
    // variance 1 give mean 0 and variance 2. Other fields of the state are kept from the copy.
    StateModel out = state;
    Gaussian g;
    double total = 0;
    for (const auto& c : state.mixture) total += c.weight;
    for (int d = 0; d < kFeatureDimension; ++d) {
        double m = 0, second = 0;
        for (const auto& c : state.mixture) {
            m += c.weight * c.mean[d];
            second += c.weight * (c.variance[d] + c.mean[d] * c.mean[d]);
        }
        m /= total;
        g.mean[d] = m;
        g.variance[d] = second / total - m * m;
    }
    out.mixture = {g};
    return out;
}

// A one-component state at the corpus-wide mean and variance, the start of every
// context-independent state before the flat-start pass.
StateModel initialState(const FeatureVector& mean, const FeatureVector& variance) {
    StateModel s;
    Gaussian g;
    g.mean = mean;
    g.variance = variance;
    s.mixture.push_back(g);
    return s;
}

// Per utterance the unit sequence under `inventory`.
bool unitSequences(const engine::UnitInventory& inventory, const std::vector<Utterance>& set,
                   std::vector<std::vector<uint16_t>>& units, std::string* error) {
    // Stops at the first utterance with an unmapped phone; units may then be partly refilled, but
    // the caller gives up on false.
    units.resize(set.size());
    for (size_t i = 0; i < set.size(); ++i) {
        auto u = unitsOfWords(inventory, set[i].words);
        if (!u) {
            if (error) *error = "a phone of \"" + set[i].text + "\" has no unit";
            return false;
        }
        units[i] = std::move(*u);
    }
    return true;
}

void runPasses(HmmSet& models, const std::vector<Utterance>& set, const ChainOf& chainOf, PassOptions options,
               int passes, const std::string& stage, const Log& log) {
    for (int p = 0; p < passes; ++p) {
        Stopwatch watch;
        PassResult r = trainingPass(models, set, chainOf, options);
        log(format("%s pass %d: %d aligned, %d failed, log-likelihood %.3f per frame, %zu Gaussians (%.0f s)",
                   stage.c_str(), p + 1, r.aligned, r.failed, r.logLikelihoodPerFrame, models.gaussianCount(),
                   watch.seconds()));
        // Only the first pass of a run may use even segmentation; options is a copy, so the
        // caller's flag is unchanged.
        options.flatStart = false;
    }
}

struct HeldOutCheck {
    std::vector<std::string> texts;
    std::vector<std::vector<WordPhones>> words;
    std::vector<Utterance> utterances;
    std::vector<int> truth;
};

void checkModels(const std::filesystem::path& file, const engine::UnitInventory& inventory, const HeldOutCheck& check,
                 const Log& log) {
    std::string reason;
    auto set = engine::ModelSet::tryLoad(file, &reason);
    if (!set) {
        log("check: cannot load " + file.string() + ": " + reason);
        return;
    }
    std::vector<std::vector<uint16_t>> phrases;
    // A text whose phones lack units becomes an empty phrase but keeps its slot, so phrase indices
    // still match check.truth.
    for (const auto& w : check.words) phrases.push_back(unitsOfWords(inventory, w).value_or(std::vector<uint16_t>{}));
    int right = 0, accepted = 0;
    Stopwatch watch;
    for (size_t i = 0; i < check.utterances.size(); ++i) {
        const Utterance& u = check.utterances[i];
        PhraseDecision d = decidePhrase(*set, inventory.pauseUnit(), phrases, u.features.data(), u.frames());
        if (d.best == check.truth[i]) ++right;
        if (d.best == check.truth[i] && d.accepted) ++accepted;
    }
    // At least 1 so an empty check set prints zeros rather than dividing by zero.
    const double n = std::max<size_t>(1, check.utterances.size());
    log(format("check %s: %d of %zu right (%.1f %%), %.1f %% right and accepted, %.1f ms per utterance",
               file.filename().string().c_str(), right, check.utterances.size(), 100.0 * right / n,
               100.0 * accepted / n, 1000.0 * watch.seconds() / n));
}

// Per phone byte its number of states; empty `error` when every named phone exists.
std::array<int, 256> phoneStateCounts(const engine::UnitInventory& inventory,
                                      const std::map<std::string, int>& phoneStates, std::string& error) {
    // Phones not in the inventory stay at 0 states; listed phones default to the full
    // kStatesPerUnit.
    std::array<int, 256> counts{};
    for (const auto& phone : inventory.phones()) counts[phone.id] = kStatesPerUnit;
    for (const auto& [name, states] : phoneStates) {
        auto id = inventory.phoneByName(name);
        // The first bad entry ends the loop; counts comes back partly overridden, so the caller
        // must check error.
        if (!id) {
            error = "--phone-states names " + name + ", which is no phone of the unit table";
            break;
        }
        if (states < 1 || states > kStatesPerUnit) {
            error = "--phone-states gives " + name + " " + std::to_string(states) + " states; 1 to 3 are possible";
            break;
        }
        counts[*id] = states;
    }
    return counts;
}

// Per phone, how many of its aligned instances last no longer than their
// states allow: a phone that is often squeezed to its shortest takes frames
// from its neighbours.
std::string shortestDurations(const std::vector<Utterance>& set, const std::vector<std::vector<int>>& positions,
                              const engine::UnitInventory& inventory, const std::array<int, 256>& statesOfPhone) {
    std::array<int, 256> instances{}, shortest{};
    std::vector<PhoneId> phoneOf;
    std::vector<int> instanceOfSlot;  // per chain position after the leading pause
    for (size_t i = 0; i < set.size(); ++i) {
        if (positions[i].empty()) continue;
        phoneOf.clear();
        instanceOfSlot.clear();
        for (const auto& word : set[i].words)
            for (PhoneId phone : word) {
                // Each phone owns as many consecutive chain slots as it has states, all holding
                // its instance index; e.g. a 3-state phone then a 1-state phone give slots
                // 0,0,0,1.
                instanceOfSlot.insert(instanceOfSlot.end(), statesOfPhone[phone], static_cast<int>(phoneOf.size()));
                phoneOf.push_back(phone);
            }
        std::vector<int> frames(phoneOf.size(), 0);
        for (int p : positions[i]) {
            // Positions are per frame; subtracting kStatesPerUnit skips the leading pause, and the
            // range check drops the trailing one.
            const int slot = p - kStatesPerUnit;
            if (slot >= 0 && slot < static_cast<int>(instanceOfSlot.size())) ++frames[instanceOfSlot[slot]];
        }
        for (size_t n = 0; n < phoneOf.size(); ++n) {
            ++instances[phoneOf[n]];
            // An instance is at its shortest when it has no more frames than states, e.g. 3 frames
            // for a 3-state phone; 4 frames would not count.
            if (frames[n] <= statesOfPhone[phoneOf[n]]) ++shortest[phoneOf[n]];
        }
    }
    std::string out = "phones at their shortest:";
    for (const auto& phone : inventory.phones())
        if (instances[phone.id] > 0)
            out += format(" %s %.0f%%", phone.name.c_str(), 100.0 * shortest[phone.id] / instances[phone.id]);
    return out;
}

}  // namespace

bool runTraining(const TrainingOptions& o, const Log& log, std::string* error) {
    Stopwatch total;
    std::error_code ec;
    // The error code is ignored; a missing folder shows up when the model files are written.
    std::filesystem::create_directories(o.outputFolder, ec);

    // Unit table and lexicons.
    std::string tableText;
    if (!readText(o.unitTable, tableText, error)) return false;
    const std::string baseTable = withoutGeneratedSection(tableText);
    auto baseInventory = engine::UnitInventory::parse(baseTable, error);
    if (!baseInventory) return false;
    std::string stateError;
    // Validated against the base inventory, before any context rows exist.
    const std::array<int, 256> statesOfPhone = phoneStateCounts(*baseInventory, o.phoneStates, stateError);
    if (!stateError.empty()) {
        if (error) *error = stateError;
        return false;
    }
    SentencePhones phones;
    // Order matters: addLexicon lets a later file override earlier ones.
    for (const auto& path : o.lexicons) {
        auto entries = engine::readLexicon(path, *baseInventory, engine::LexiconOptions{}, error);
        if (!entries) return false;
        phones.addLexicon(*entries);
    }
    log(format("lexicon: %zu words", phones.wordCount()));

    // Corpus.
    std::vector<CorpusLine> corpus;
    for (const auto& path : o.commandFiles) {
        auto lines = readSentenceFile(path, error);
        if (!lines) return false;
        appendLines(corpus, *lines, o.commandRenditions);
    }
    if (!o.phrasebookFolder.empty()) {
        auto phrases = readPhrasebookPhrases(o.phrasebookFolder, error);
        if (!phrases) return false;
        appendLines(corpus, *phrases, o.phraseRenditions);
    }
    for (const auto& path : o.sentenceFiles) {
        auto lines = readSentenceFile(path, error);
        if (!lines) return false;
        // Only sentence files are trimmed, each to its first maxSentences lines; command files and
        // phrasebook phrases are kept whole.
        if (o.maxSentences > 0 && static_cast<int>(lines->size()) > o.maxSentences) lines->resize(o.maxSentences);
        appendLines(corpus, *lines, o.sentenceRenditions);
    }
    int copies = 0;
    for (const auto& line : corpus) copies += line.renditions;
    log(format("corpus: %zu texts, %d copies to speak", corpus.size(), copies));

    // Utterances.
    UtteranceSetOptions uo;
    uo.seed = o.seed;
    uo.voices = o.voices;
    uo.augmentation = o.augmentation;
    uo.threads = o.threads;
    const std::string key = cacheKey(o, corpus);
    std::vector<Utterance> set;
    if (!o.cacheFile.empty()) {
        // The cache is only a shortcut: when it yields nothing or an empty set, the utterances are
        // synthesised anew below.
        if (auto cached = loadUtterances(o.cacheFile, key)) {
            set = std::move(*cached);
            log(format("utterances: %zu from %s", set.size(), o.cacheFile.string().c_str()));
        }
    }
    if (set.empty()) {
        Stopwatch watch;
        SynthesisStats stats;
        set = buildUtterances(
            corpus, phones, uo, stats, [&](const std::string& s) { log("left out: " + s); },
            [&](size_t done, size_t all) {
                log(format("speaking: %zu of %zu copies (%.0f s)", done, all, watch.seconds()));
            });
        log(format("utterances: %d spoken (%.0f s of audio), %d failed, %d too short (%.0f s)", stats.spoken,
                   stats.audioSeconds, stats.failed, stats.tooShort, watch.seconds()));
        // A failed cache write is logged but does not stop training.
        if (!o.cacheFile.empty() && !saveUtterances(o.cacheFile, key, set))
            log("cannot write the cache " + o.cacheFile.string());
    }
    if (set.empty()) {
        if (error) *error = "no utterances to train on";
        return false;
    }

    // Feature spread and the variance floor: the engine limits inverse
    // variances to 10 in model units (feature / 128), a standard deviation
    // of 40.5 feature units; a floor a little above keeps the trained
    // variances where the engine can represent them.
    FeatureVector mean{}, variance{};
    globalStatistics(set, mean, variance);
    PassOptions pass;
    pass.threads = o.threads;
    std::string spread = "feature standard deviations:";
    for (int d = 0; d < kFeatureDimension; ++d) {
        // 1700 is a little above 40.5 squared (about 1640), a standard deviation of about 41.2; a
        // dimension with variance 40000 and a share of 0.1 gets 4000 instead.
        pass.varianceFloor[d] = std::max(1700.0, o.varianceFloorShare * variance[d]);
        spread += format(" %.0f", std::sqrt(variance[d]));
    }
    log(spread);

    // Context-independent models.
    HmmSet ci;
    const uint16_t pause = baseInventory->pauseUnit();
    std::map<uint16_t, int> statesOfUnit;
    // A unit's state count follows its phone; unit codes without a row get kStatesPerUnit.
    for (const auto& row : baseInventory->rows()) statesOfUnit[row.unit] = statesOfPhone[row.phone];
    for (uint16_t code : baseInventory->unitCodes()) {
        // The placeholder unit gets no states.
        if (code == baseInventory->placeholderUnit()) continue;
        std::vector<int> states(statesOfUnit.count(code) ? statesOfUnit[code] : kStatesPerUnit);
        for (int& s : states) s = ci.addState(initialState(mean, variance));
        ci.addUnit(code, states);
    }
    ci.prepare();
    std::vector<std::vector<uint16_t>> units;
    if (!unitSequences(*baseInventory, set, units, error)) return false;
    // Captures units by reference, so it yields context-independent chains only until units is
    // rebuilt for the context table further down.
    ChainOf ciChain = [&](size_t i) { return phraseChain(ci, pause, units[i]); };
    // Marks pause states so the growth below can give them their own mixture limit.
    std::vector<bool> isPauseState(ci.stateCount(), false);
    for (int s : ci.unitStates(pause)) isPauseState[s] = true;

    PassOptions flat = pass;
    flat.flatStart = true;
    // Four passes, the first with even segmentation and the rest by alignment.
    runPasses(ci, set, ciChain, flat, 4, "independent 1", log);
    // Mixture size doubles up to the larger of the two limits; each state is capped by its own
    // limit and by occupancy. E.g. independentMixtures 8, pauseMixtures 16: k runs 2, 4, 8, 16 and
    // ordinary states stop at 8; a state with occupancy 1000 and framesPerGaussian 200 is held to
    // 5 while its occupancy stays so.
    for (int k = 2; k <= std::max(o.independentMixtures, o.pauseMixtures); k *= 2) {
        growMixtures(ci, [&](int state, const StateModel& s) {
            const int limit = isPauseState[state] ? o.pauseMixtures : o.independentMixtures;
            return std::min({k, limit, std::max(1, static_cast<int>(s.occupancy / o.framesPerGaussian))});
        });
        // The last size gets two passes, every earlier size one.
        const bool last = 2 * k > std::max(o.independentMixtures, o.pauseMixtures);
        runPasses(ci, set, ciChain, pass, last ? 2 : 1, format("independent %d", k), log);
    }

    HmmSet final = ci;
    // The mixture file: the context-independent states, every context unit
    // of a phone naming its phone's states (few distinct states, so the
    // engine scores a frame quickly), or the context-dependent states.
    HmmSet mixtureStates = ci;
    engine::UnitInventory inventory = *baseInventory;
    std::string tableOut = baseTable;
    std::vector<int> familyOf;  // per state of `final`, for the tied weights
    // Without context units each state is its own family, so the tied weights smooth each state
    // towards its own counts and then the corpus.
    for (int s = 0; s < final.stateCount(); ++s) familyOf.push_back(s);

    if (o.contextDependent) {
        Stopwatch watch;
        PassResult r;
        // Aligned with the grown context-independent models; these positions feed the duration
        // report and the clustering statistics.
        auto positions = alignAll(ci, set, ciChain, pass, r);
        std::string groupError;
        ContextGroupTable groups = ContextGroupTable::forInventory(*baseInventory, &groupError);
        if (!groupError.empty()) {
            if (error) *error = groupError;
            return false;
        }
        log(shortestDurations(set, positions, *baseInventory, statesOfPhone));
        CellStatistics cells = gatherCellStatistics(set, positions, groups, kStatesPerUnit, statesOfPhone);
        ClusteringOptions co;
        co.maxUnits = o.maxUnits;
        co.varianceFloor = pass.varianceFloor;
        auto clusters = clusterContexts(cells, *baseInventory, co);
        std::vector<ContextUnit> contextUnits;
        tableOut = contextDependentTable(baseTable, *baseInventory, groups, clusters, contextUnits, error);
        // An empty table text is taken as failure.
        if (tableOut.empty()) return false;
        auto parsed = engine::UnitInventory::parse(tableOut, error);
        if (!parsed) return false;
        inventory = *parsed;
        log(format("context clustering: %zu units (%.0f s)", contextUnits.size(), watch.seconds()));

        // Every context unit starts as a copy of its phone's states.
        HmmSet cd;
        std::vector<int> pauseStates;
        // Pause states are copied whole and take state indices 0 to kStatesPerUnit-1, which the
        // growth limit below and familyOf rely on.
        for (int s : ci.unitStates(pause)) pauseStates.push_back(cd.addState(ci.state(s)));
        cd.addUnit(pause, pauseStates);
        familyOf.assign(kStatesPerUnit, -1);
        for (int k = 0; k < kStatesPerUnit; ++k) familyOf[k] = k;
        for (const ContextUnit& cu : contextUnits) {
            // The phone's unit without left or right context, whose trained states seed this
            // context unit.
            const uint16_t phoneCode = *baseInventory->unitOf(cu.phone, std::nullopt, std::nullopt);
            const std::vector<int>& phoneStates = ci.unitStates(phoneCode);
            // In the mixture file the context unit just points at its phone's shared states.
            mixtureStates.addUnit(cu.code, phoneStates);
            std::vector<int> states;
            for (size_t k = 0; k < phoneStates.size(); ++k) {
                // Each copy starts as a single moment-matched Gaussian, so context units regrow
                // their mixtures from their own data.
                states.push_back(cd.addState(merged(ci.state(phoneStates[k]))));
                // Families after the pause's: one per phone and state position, so context units
                // of one phone smooth towards each other; with kStatesPerUnit 3, phone 5 at
                // position 1 gets family 3 + 15 + 1 = 19.
                familyOf.push_back(kStatesPerUnit + cu.phone * kStatesPerUnit + static_cast<int>(k));
            }
            cd.addUnit(cu.code, states);
        }
        cd.prepare();
        // Rebuilt against the new inventory so words map to context units.
        if (!unitSequences(inventory, set, units, error)) return false;
        ChainOf cdChain = [&](size_t i) { return phraseChain(cd, pause, units[i]); };
        runPasses(cd, set, cdChain, pass, 1, "dependent", log);
        for (int k = 2; k <= std::max(o.dependentMixtures, o.pauseMixtures); k *= 2) {
            growMixtures(cd, [&](int state, const StateModel& s) {
                const int limit = state < kStatesPerUnit ? o.pauseMixtures : o.dependentMixtures;  // pause first
                return std::min({k, limit, std::max(1, static_cast<int>(s.occupancy / o.framesPerGaussian))});
            });
            const bool last = 2 * k > std::max(o.dependentMixtures, o.pauseMixtures);
            runPasses(cd, set, cdChain, pass, last ? 2 : 1, format("dependent %d", k), log);
        }
        final = cd;
        // With contextFreeMixtureFile, cd.hmm keeps the context-independent states, with context
        // units pointing at them.
        if (!o.contextFreeMixtureFile) mixtureStates = cd;
    }

    // Model files.
    const auto cdPath = o.outputFolder / "cd.hmm";
    const auto cd1Path = o.outputFolder / "cd1.hmm";
    if (!engine::writeModelFile(cdPath, mixtureModel(mixtureStates, inventory.placeholderUnit()), error)) return false;
    log(format("wrote %s: %d states, %zu Gaussians", cdPath.string().c_str(), mixtureStates.stateCount() + 1,
               mixtureStates.gaussianCount()));

    {
        Stopwatch watch;
        ChainOf chain = [&](size_t i) { return phraseChain(final, pause, units[i]); };
        PassResult r;
        // A fresh alignment with whichever models are final, mapped through the chain from
        // position to state index; failed utterances keep an empty row.
        auto positions = alignAll(final, set, chain, pass, r);
        std::vector<std::vector<int>> stateOf(set.size());
        for (size_t i = 0; i < set.size(); ++i) {
            if (positions[i].empty()) continue;
            const auto c = chain(i);
            for (int p : positions[i]) stateOf[i].push_back(c[p]);
        }
        CodebookOptions cbo;
        cbo.size = o.codebookSize;
        cbo.threads = o.threads;
        cbo.varianceFloor = pass.varianceFloor;
        // The codebook samples all frames, aligned or not; only the weights depend on the
        // alignment.
        Codebook codebook = trainCodebook(set, cbo);
        TiedStateWeights weights = countTiedWeights(codebook, set, stateOf, final.stateCount(), familyOf, o.threads);
        if (!engine::writeModelFile(cd1Path, tiedModel(final, codebook, weights, inventory.placeholderUnit()), error))
            return false;
        log(format("wrote %s: %zu codewords (%.0f s)", cd1Path.string().c_str(), codebook.gaussians.size(),
                   watch.seconds()));
    }
    // units.txt is written only when the table gained context rows.
    if (o.contextDependent && !writeText(o.outputFolder / "units.txt", tableOut, error)) return false;

    // Held-out check: the command texts the lexicon fully covers, each spoken three times with
    // held-out voices and a different seed, decoded by both model files.
    if (o.checkHeldOut && !o.commandFiles.empty()) {
        HeldOutCheck check;
        for (const auto& path : o.commandFiles) {
            auto lines = readSentenceFile(path, error);
            if (!lines) return false;
            for (const auto& text : *lines) {
                auto w = phones.lookUp(text);
                // Texts with unknown words are left out of both phrases and truth.
                if (!w) continue;
                check.texts.push_back(text);
                check.words.push_back(*w);
            }
        }
        std::vector<CorpusLine> lines;
        for (const auto& t : check.texts) lines.push_back({t, 3});
        UtteranceSetOptions ho = uo;
        ho.voices = VoicePool::heldOut();
        ho.seed = o.seed + 1000;
        SynthesisStats stats;
        check.utterances = buildUtterances(lines, phones, ho, stats, [](const std::string&) {});
        for (const auto& u : check.utterances)
            check.truth.push_back(static_cast<int>(std::find(check.texts.begin(), check.texts.end(), u.text) -
                                                   check.texts.begin()));
        checkModels(cdPath, inventory, check, log);
        checkModels(cd1Path, inventory, check, log);
    }
    log(format("training took %.0f s", total.seconds()));
    return true;
}

}  // namespace lexaro::amtrain
