#pragma once
// The letter-to-sound training settings the build uses, and the command-line
// options that change them (shared by ltstrain and the accuracy benchmark).

#include <string>
#include <string_view>

#include "tools/ltstrain/lts_trainer.h"

namespace lexaro::ltstrain {

TrainingOptions defaultTrainingOptions();

// Applies "--order N", "--min-counts C1,C2,...", "--iterations N" or
// "--shapes L:P,L:P,..." (graphone shapes of the alignment). False
// for an unknown option (error empty) or a bad value (error set).
bool applyTrainingOption(std::string_view option, const std::string& value, TrainingOptions* options,
                         std::string* error);

}  // namespace lexaro::ltstrain
