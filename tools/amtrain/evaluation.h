#pragma once
// A development check on voices that training never uses: eSpeak NG
// variants held out of the training pool speak the phrases of a few lists,
// once clean and once with white noise at 10 dB SNR, padded like a
// push-to-talk recording; both model files decide among each list's
// phrases with the engine's arithmetic. Model choices are made on this,
// never on the measuring voices of the benchmark.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/amtrain/voicing.h"

namespace lexaro::amtrain {

struct EvaluationOptions {
    std::filesystem::path modelFolder;  // cd.hmm, cd1.hmm, units.txt
    std::vector<std::filesystem::path> lexicons;
    std::vector<std::filesystem::path> lists;  // phrase lists, one phrase a line
    int copies = 3;                            // per phrase and condition
    uint64_t seed = 7;
    VoicePool voices = VoicePool::heldOut();   // who speaks the check
    bool listErrors = false;                   // also log which phrase was taken for which
};

bool runEvaluation(const EvaluationOptions& options, const std::function<void(const std::string&)>& log,
                   std::string* error);

}  // namespace lexaro::amtrain
