#pragma once
// Writes acoustic model files ("cd.hmm", "cd1.hmm") that ModelSet loads,
// from a plain in-memory description. The acoustic-model trainer builds a
// ModelDescription and calls writeModelFile.
//
// Units and values
// - Feature frames are FullMFCC's 16-bit values. Model means and inverse
//   variances are stored in feature units divided by 128 (the reader
//   multiplies means by 128): use modelMean() and modelInverseVariance()
//   on statistics gathered in feature units. The reader limits inverse
//   variances to 10.0, that is, a standard deviation of at least about 40
//   feature units.
// - A state's transition value x is the cost of staying, -ln of its
//   self-loop probability (transitionValue()); the reader derives the
//   leave cost -ln(1 - e^-x) from it.
// - Per-state mixtures: a component's weight w becomes the constant
//   -1024 ln w of its cost. Costs must not go below zero, so weights must
//   not exceed 1; foldGaussianNormalisers() folds each Gaussian's
//   normalisation into the weights and shifts them all by one common
//   amount (which changes no ranking) so that they stay at most 1.
// - Tied Gaussians: every state has one weight (probability) per Gaussian;
//   each Gaussian has a log weight, its log prior, stored as the file's
//   per-Gaussian float and used as -2048 x that value when the frame's best
//   Gaussian is chosen. foldGaussianNormalisers() adds the normalisation
//   here too.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lexaro::engine {

struct ModelGaussian {
    uint32_t id = 0;                      // per-state mixtures: named by components
    float logWeight = 0;                  // tied Gaussians only: log prior (<= 0)
    std::vector<float> means;             // `dimension` values (modelMean)
    std::vector<float> inverseVariances;  // `dimension` values (modelInverseVariance)
};

struct ModelComponent {
    float weight = 1;  // mixture weight, 0 < weight <= 1
    uint32_t gaussianId = 0;
};

struct ModelState {
    std::vector<ModelComponent> components;  // per-state mixtures (at most 255)
    std::vector<float> gaussianWeights;      // tied: one per Gaussian, in gaussians order
};

struct ModelUnit {
    uint16_t code = 0;                 // unit code (the dictionary's unit values)
    std::vector<uint16_t> states;      // 1..3 indices into ModelDescription::states
    std::vector<float> transitions;    // one transition value x > 0 per state
};

enum class ModelKind { Mixtures, TiedGaussians };

struct ModelDescription {
    ModelKind kind = ModelKind::Mixtures;
    uint8_t formatByte = 0;  // 0: 1 for mixtures, 101 for tied Gaussians
    int dimension = 39;      // 1..39
    std::vector<ModelGaussian> gaussians;
    std::vector<ModelState> states;  // state i has index i (at most 65535)
    std::vector<ModelUnit> units;
};

constexpr double kModelMeanScale = 128.0;

inline float modelMean(double featureMean) { return static_cast<float>(featureMean / kModelMeanScale); }
inline float modelInverseVariance(double featureVariance) {
    return static_cast<float>(kModelMeanScale * kModelMeanScale / featureVariance);
}
// -ln p of a self-loop probability 0 < p < 1.
float transitionValue(double selfLoopProbability);

// The log of a Gaussian's normalisation, 1/2 sum ln(iv / 2 pi), with the
// inverse variances limited as the reader limits them.
double gaussianLogNormaliser(const std::vector<float>& inverseVariances);

// Mixtures: weight_j <- exp(ln weight_j + N(g_j) - C); tied: logWeight_g <-
// logWeight_g + N(g) - C; C the largest value before the shift.
void foldGaussianNormalisers(ModelDescription& model);

// Empty when the description can be written, else what is wrong with it.
std::string validateModel(const ModelDescription& model);

// The file image; throws std::invalid_argument with validateModel's text.
std::vector<uint8_t> encodeModelFile(const ModelDescription& model);

// Writes the file atomically (a temporary file renamed into place).
bool writeModelFile(const std::filesystem::path& path, const ModelDescription& model, std::string* error);

}  // namespace lexaro::engine
