#pragma once
// Tiny models of the three sweep words (test_signals.h), trained on six
// variants of each (length, loudness, pitch). The second set is trained
// with the labels of "rise" and "fall" swapped, so that it hears every rise
// as a fall: a way to tell which set recognised.

#include <memory>

#include "engine/models/model_writer.h"
#include "tests/recognition/tiny_word_models.h"

namespace lexaro::engine::test {

struct SweepModels {
    TinyWordModels vocabulary{{"rise", "fall", "wobble"}};
    ModelDescription first;
    ModelDescription swapped;
};

std::unique_ptr<SweepModels> trainSweepModels();

}  // namespace lexaro::engine::test
