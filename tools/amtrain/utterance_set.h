#pragma once
// The training utterances: for each spoken copy of a corpus text, the
// words' phones and the front end's feature frames. Built by synthesis and
// augmentation, in parallel and deterministically, and kept in a cache file
// so that training can be repeated without synthesising again.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/amtrain/augmentation.h"
#include "tools/amtrain/corpus_text.h"
#include "tools/amtrain/sentence_phones.h"
#include "tools/amtrain/voicing.h"

namespace lexaro::amtrain {

constexpr int kDimension = 39;

struct Utterance {
    std::string text;
    std::vector<WordPhones> words;
    std::vector<int16_t> features;  // frames x 39, as the engine computes them
    int frames() const { return static_cast<int>(features.size() / kDimension); }
    const int16_t* frame(int t) const { return features.data() + static_cast<size_t>(t) * kDimension; }
};

struct UtteranceSetOptions {
    uint64_t seed = 1;
    VoicePool voices = VoicePool::training();
    bool augmentation = true;  // off: every copy clean, with silence around it
    int threads = 2;
};

struct SynthesisStats {
    int spoken = 0;
    int failed = 0;
    int tooShort = 0;
    double audioSeconds = 0;
};

// Speaks every corpus line `renditions` times; lines whose words the
// lexicon lacks are left out (reported through `skipped`).
// `progress` (if set) hears every thousandth copy done.
std::vector<Utterance> buildUtterances(const std::vector<CorpusLine>& corpus, const SentencePhones& phones,
                                       const UtteranceSetOptions& options, SynthesisStats& stats,
                                       const std::function<void(const std::string&)>& skipped,
                                       const std::function<void(size_t done, size_t total)>& progress = {});

// The front end's features of 16 kHz samples.
std::vector<int16_t> engineFeatures(const std::vector<int16_t>& samples);

// Cache files: a key (what the set was built from) and the utterances.
bool saveUtterances(const std::filesystem::path& path, const std::string& key, const std::vector<Utterance>& set);
std::optional<std::vector<Utterance>> loadUtterances(const std::filesystem::path& path, const std::string& key);

}  // namespace lexaro::amtrain
