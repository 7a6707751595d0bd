#pragma once
// The whole training: corpus, synthesis and augmentation, flat start,
// context-independent models grown by splitting, context clustering into
// units, context-dependent models, the tied codebook, and the model files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/amtrain/hmm_set.h"
#include "tools/amtrain/voicing.h"

namespace lexaro::amtrain {

struct TrainingOptions {
    // Inputs.
    std::filesystem::path unitTable;                  // the unit table to start from (and to extend)
    std::vector<std::filesystem::path> lexicons;      // later ones override earlier ones
    std::vector<std::filesystem::path> sentenceFiles;  // spoken sentenceRenditions times per line
    std::filesystem::path phrasebookFolder;           // spoken phraseRenditions times per phrase
    std::vector<std::filesystem::path> commandFiles;  // spoken commandRenditions times per line
    int sentenceRenditions = 4;
    int phraseRenditions = 8;
    int commandRenditions = 40;
    int maxSentences = 0;  // 0: all

    VoicePool voices = VoicePool::training();
    bool augmentation = true;
    uint64_t seed = 1;
    int threads = 2;

    // Model sizes.
    int independentMixtures = 24;
    int pauseMixtures = 32;
    bool contextDependent = true;
    int maxUnits = 300;
    int dependentMixtures = 8;
    // Phones whose units get fewer than kStatesPerUnit states, by phone
    // name: a unit cannot be shorter than its states, and some phones are
    // often shorter than three frames (in clean speech the front end drops
    // a stop's quiet closure, which can leave only its burst).
    std::map<std::string, int> phoneStates;
    // "cd.hmm" from the context-dependent states, or (when set) from the
    // context-independent ones, every context unit naming its phone's
    // states; "cd1.hmm" always has the context units.
    bool contextFreeMixtureFile = false;
    double framesPerGaussian = 100;  // a state grows a component per this many frames
    int codebookSize = 256;
    // Variances never go below this share of the corpus-wide variance of
    // their dimension: broader Gaussians hold up better in noise.
    double varianceFloorShare = 0.01;

    // Outputs.
    std::filesystem::path outputFolder;  // cd.hmm, cd1.hmm, units.txt
    std::filesystem::path cacheFile;     // utterances, reused when they match
    bool checkHeldOut = true;            // recognise commands spoken by held-out voices
};

// Runs the training; progress goes to `log`. False (and `error`) on failure.
bool runTraining(const TrainingOptions& options, const std::function<void(const std::string&)>& log,
                 std::string* error);

}  // namespace lexaro::amtrain
