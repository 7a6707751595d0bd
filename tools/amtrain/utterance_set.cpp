/*
 * Turns corpus lines into training utterances and stores them in cache files. buildUtterances
 * looks up each line's phones and makes one job per rendition. It speaks the jobs in order on the
 * calling thread and hands each batch of 64 to a second thread for augmentation, the front end and
 * a length check, then gathers the kept utterances and the counts in job order. saveUtterances and
 * loadUtterances write and read the set in a binary layout that starts with a magic tag and the
 * key, so a file built under another key loads as nothing.
 */
#include "tools/amtrain/utterance_set.h"

#include <functional>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/frontend/fullmfcc.h"

namespace lexaro::amtrain {

namespace {

// One spoken copy: the corpus line it speaks and its rendition number, which together with the
// seed fix its random draws.
struct Job {
    size_t line;
    int copy;
};

// Clean copies spoken first serve as babble for the others.
constexpr int kBabblePool = 40;

}  // namespace

// Constructs its own front end on each call rather than keeping one between utterances.
std::vector<int16_t> engineFeatures(const std::vector<int16_t>& samples) {
    engine::FullMFCC frontEnd;
    return frontEnd.ComputeFeatures(samples);
}

std::vector<Utterance> buildUtterances(const std::vector<CorpusLine>& corpus, const SentencePhones& phones,
                                       const UtteranceSetOptions& options, SynthesisStats& stats,
                                       const std::function<void(const std::string&)>& skipped,
                                       const std::function<void(size_t done, size_t total)>& progress) {
    std::vector<Job> jobs;
    std::vector<std::vector<WordPhones>> words(corpus.size());
    // A line without a pronunciation keeps an empty entry in words and gets no jobs. Jobs run in
    // line order, then in rendition order.
    for (size_t i = 0; i < corpus.size(); ++i) {
        std::string missing;
        auto looked = phones.lookUp(corpus[i].text, &missing);
        if (!looked) {
            skipped(corpus[i].text + " (no pronunciation for \"" + missing + "\")");
            continue;
        }
        words[i] = std::move(*looked);
        for (int c = 0; c < corpus[i].renditions; ++c) jobs.push_back({i, c});
    }

    // Babble sources: clean copies of the first few lines, one voice each.
    std::vector<std::vector<int16_t>> babble;
    // Every seventh line is tried until 40 clips are collected. Lines skipped above stay out, and
    // a failed synthesis just adds no clip. All babble is spoken before any job, and analyse only
    // reads it.
    for (size_t i = 0; i < corpus.size() && babble.size() < kBabblePool; i += 7) {
        if (words[i].empty()) continue;
        RandomSource random(options.seed, 0xBABB1E, i);
        Voicing voicing = drawVoicing(options.voices, random);
        if (auto audio = speak(corpus[i].text, voicing, nullptr)) babble.push_back(std::move(audio->samples));
    }

    // Per-job slots: each job writes only its own index, so the analysis thread and the gathering
    // loop share no element and the results keep job order.
    std::vector<std::optional<Utterance>> results(jobs.size());
    std::vector<double> seconds(jobs.size(), 0.0);
    std::vector<uint8_t> outcome(jobs.size(), 0);  // 0 ok, 1 failed, 2 too short

    // The synthesisers draw on the process's shared random state, so they
    // speak one text at a time in job order; augmentation and the front end
    // of one batch run on a second thread while the next batch is spoken.
    // The copies come out the same whatever the number of threads.
    struct Spoken {
        size_t job;
        RandomSource random;
        std::optional<toolcommon::SpeechAudio> audio;
    };
    // Takes the batch by value so the thread owns it. Each Spoken carries the random source its
    // voicing was drawn from, so the augmentation draws also depend only on the seed, line and
    // copy.
    auto analyse = [&](std::vector<Spoken> batch) {
        for (Spoken& s : batch) {
            const size_t j = s.job;
            if (!s.audio) {
                outcome[j] = 1;
                continue;
            }
            Augmentation a;
            if (options.augmentation) {
                a = drawAugmentation(s.random);
            } else {
                a.leadSeconds = s.random.uniform(0.05, 0.4);
                a.trailSeconds = s.random.uniform(0.05, 0.4);
            }
            std::vector<int16_t> samples = augment(s.audio->samples, a, babble, s.random);
            // Duration at the 16 kHz rate that speak produces. It is counted even for copies later
            // dropped as too short; failed copies add 0.
            seconds[j] = static_cast<double>(samples.size()) / 16000.0;
            Utterance u;
            u.text = corpus[jobs[j].line].text;
            u.words = words[jobs[j].line];
            u.features = engineFeatures(samples);
            size_t phoneCount = 0;
            for (const auto& w : u.words) phoneCount += w.size();
            // Every state of every phone needs a frame of its own.
            if (u.frames() < static_cast<int>(3 * phoneCount)) {
                // Example: three words of 4, 3 and 5 phones need at least 36 frames, and with
                // fewer the copy is left out as too short.
                outcome[j] = 2;
                continue;
            }
            results[j] = std::move(u);
        }
    };
    constexpr size_t kBatch = 64;
    std::thread pending;
    // Speaking stays on this thread in job order while the previous batch is analysed. That
    // analysis is joined before the next thread starts, so at most one analysis thread runs.
    for (size_t start = 0; start < jobs.size(); start += kBatch) {
        std::vector<Spoken> batch;
        for (size_t j = start; j < std::min(jobs.size(), start + kBatch); ++j) {
            RandomSource random(options.seed, jobs[j].line, static_cast<uint64_t>(jobs[j].copy));
            Voicing voicing = drawVoicing(options.voices, random);
            auto audio = speak(corpus[jobs[j].line].text, voicing, nullptr);
            batch.push_back({j, random, std::move(audio)});
        }
        if (pending.joinable()) pending.join();
        // Reports only when a batch crosses a multiple of 1000: start 960 with 64 copies gives
        // 960/1000 = 0 and 1024/1000 = 1, so progress hears 1024.
        if (progress && start / 1000 != (start + batch.size()) / 1000)
            progress(start + batch.size(), jobs.size());
        if (options.threads > 1) {
            pending = std::thread(analyse, std::move(batch));
        } else {
            analyse(std::move(batch));
        }
    }
    // The last batch's thread must finish before the slots are read.
    if (pending.joinable()) pending.join();

    std::vector<Utterance> set;
    // Counts are added to stats, not reset, so one stats object can sum several builds.
    for (size_t j = 0; j < jobs.size(); ++j) {
        stats.audioSeconds += seconds[j];
        if (outcome[j] == 1) ++stats.failed;
        if (outcome[j] == 2) ++stats.tooShort;
        if (results[j]) {
            ++stats.spoken;
            set.push_back(std::move(*results[j]));
        }
    }
    return set;
}

namespace {

// Tag at the start of the file; a file without it loads as nothing.
constexpr char kCacheMagic[8] = {'L', 'X', 'A', 'M', 'U', 'T', 'T', '1'};

// Values go out as their raw bytes, so the file carries this machine's byte order and type sizes.
template <typename T>
void put(std::ofstream& out, const T& v) {
    out.write(reinterpret_cast<const char*>(&v), sizeof v);
}
// True only when all sizeof v bytes were read.
template <typename T>
bool get(std::ifstream& in, T& v) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), sizeof v));
}

}  // namespace

// Layout: magic, key length and bytes, utterance count, then for each utterance its text, its word
// count, each word's length and bytes, and its feature count and int16 values, all lengths as
// uint32. The data goes to a .part file that is renamed over path only when every write succeeded,
// so a failed save leaves any earlier cache in place.
bool saveUtterances(const std::filesystem::path& path, const std::string& key, const std::vector<Utterance>& set) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(kCacheMagic, sizeof kCacheMagic);
        put(out, static_cast<uint32_t>(key.size()));
        out.write(key.data(), static_cast<std::streamsize>(key.size()));
        put(out, static_cast<uint32_t>(set.size()));
        for (const Utterance& u : set) {
            put(out, static_cast<uint32_t>(u.text.size()));
            out.write(u.text.data(), static_cast<std::streamsize>(u.text.size()));
            put(out, static_cast<uint32_t>(u.words.size()));
            for (const auto& w : u.words) {
                put(out, static_cast<uint32_t>(w.size()));
                out.write(reinterpret_cast<const char*>(w.data()), static_cast<std::streamsize>(w.size()));
            }
            put(out, static_cast<uint32_t>(u.features.size()));
            out.write(reinterpret_cast<const char*>(u.features.data()),
                      static_cast<std::streamsize>(u.features.size() * sizeof(int16_t)));
        }
        if (!out) return false;
    }
    // The stream was closed at the end of the block above, so its bytes are flushed before the
    // rename.
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

// Returns nothing on a missing file, a wrong magic or key, a length over its limit, a feature
// count that is not a multiple of 39, or a file that ends early; it never returns a partial set.
std::optional<std::vector<Utterance>> loadUtterances(const std::filesystem::path& path, const std::string& key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    char magic[sizeof kCacheMagic];
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kCacheMagic, sizeof magic) != 0) return std::nullopt;
    uint32_t n = 0;
    // The key may be at most 2^24 bytes; each text, word list, word and feature array is limited
    // to 2^26 below.
    if (!get(in, n) || n > (1u << 24)) return std::nullopt;
    std::string storedKey(n, '\0');
    if (!in.read(storedKey.data(), n) || storedKey != key) return std::nullopt;
    uint32_t count = 0;
    if (!get(in, count)) return std::nullopt;
    std::vector<Utterance> set;
    set.reserve(count);
    const uint32_t kLimit = 1u << 26;
    for (uint32_t i = 0; i < count; ++i) {
        Utterance u;
        if (!get(in, n) || n > kLimit) return std::nullopt;
        u.text.resize(n);
        if (!in.read(u.text.data(), n)) return std::nullopt;
        uint32_t wordCount = 0;
        if (!get(in, wordCount) || wordCount > kLimit) return std::nullopt;
        u.words.resize(wordCount);
        for (auto& w : u.words) {
            if (!get(in, n) || n > kLimit) return std::nullopt;
            w.resize(n);
            if (!in.read(reinterpret_cast<char*>(w.data()), n)) return std::nullopt;
        }
        // Features must fill whole 39-value frames, because Utterance::frames divides by
        // kDimension.
        if (!get(in, n) || n > kLimit || n % kDimension != 0) return std::nullopt;
        u.features.resize(n);
        if (!in.read(reinterpret_cast<char*>(u.features.data()), static_cast<std::streamsize>(n * sizeof(int16_t))))
            return std::nullopt;
        set.push_back(std::move(u));
    }
    return set;
}

}  // namespace lexaro::amtrain
