/*
 * Trains two model sets on the same eighteen sweep utterances, six variants of each of the three
 * words: the vocabulary learns each recording under its true name, while a second TinyWordModels
 * learns it with "rise" and "fall" exchanged. Both sets are trained only after every utterance has
 * been added.
 */
#include "tests/recognition/sweep_models.h"

#include "engine/frontend/fullmfcc.h"
#include "tests/recognition/test_signals.h"

namespace lexaro::engine::test {

std::unique_ptr<SweepModels> trainSweepModels() {
    auto models = std::make_unique<SweepModels>();
    TinyWordModels swapped({"rise", "fall", "wobble"});
    FullMFCC fe;
    for (int variant = 0; variant < 6; ++variant) {
        // Variants grow in length, loudness and pitch together; variant 5 gives 15500 samples,
        // amplitude 12000 and shift 1.1.
        const int samples = 8000 + 1500 * variant;
        const double amplitude = 3000 + 1800 * variant, shift = 0.9 + 0.04 * variant;
        for (std::string name : {"rise", "fall", "wobble"}) {
            auto features = fe.ComputeFeatures(sweepUtterance(name, samples, amplitude, shift));
            models->vocabulary.addTrainingUtterance(name, features);
            // "wobble" keeps its own label in the swapped set.
            std::string other = name == "rise" ? "fall" : name == "fall" ? "rise" : name;
            swapped.addTrainingUtterance(other, features);
        }
    }
    models->first = models->vocabulary.train();
    models->swapped = swapped.train();
    return models;
}

}  // namespace lexaro::engine::test
