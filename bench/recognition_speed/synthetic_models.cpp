/*
 * Builds repeatable benchmark inputs from fixed random seeds: a model set, phrases of random
 * units, and a 16 kHz utterance. The model set is encoded and then parsed, so it goes through the
 * same path a model file takes. The phrases draw codes from kFirstUnit to kFirstUnit + kUnits - 1,
 * which are the non-pause unit codes syntheticModels gives its units.
 */
#include "bench/recognition_speed/synthetic_models.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

#include "engine/decoder/phrase_net.h"
#include "engine/models/model_writer.h"

namespace lexaro::bench {

namespace {

constexpr int kUnits = 48;
constexpr int kFirstUnit = 10;
constexpr int kDim = 39;

// Spread of each feature dimension, roughly as FullMFCC gives it.
double spread(int k) {
    // At k = 12 this gives 6100, and at k = 13 it steps down to 800.
    if (k < 13) return 2500 + 300 * k;
    if (k < 26) return 800 + 100 * (k - 13);
    return 900 + 120 * (k - 26);
}

engine::ModelGaussian randomGaussian(std::mt19937& random, uint32_t id) {
    std::normal_distribution<double> unit(0, 1);
    engine::ModelGaussian g;
    g.id = id;
    for (int k = 0; k < kDim; ++k) {
        // Means scatter with 0.7 of the spread, and deviations are at least 0.3 of it.
        g.means.push_back(engine::modelMean(0.7 * spread(k) * unit(random)));
        double deviation = spread(k) * (0.3 + 0.1 * std::abs(unit(random)));
        g.inverseVariances.push_back(engine::modelInverseVariance(deviation * deviation));
    }
    return g;
}

}  // namespace

std::unique_ptr<engine::ModelSet> syntheticModels(bool tied) {
    std::mt19937 random(2024);
    engine::ModelDescription d;
    d.kind = tied ? engine::ModelKind::TiedGaussians : engine::ModelKind::Mixtures;
    // Three states for each of the 48 units plus the pause unit: 147 states.
    const int states = (kUnits + 1) * 3;
    // Per-state mixtures give each state its own 8 Gaussians, 1176 in all; tied models share 256.
    const int gaussians = tied ? 256 : states * 8;
    for (int g = 0; g < gaussians; ++g) d.gaussians.push_back(randomGaussian(random, static_cast<uint32_t>(g)));
    std::uniform_real_distribution<double> weight(0.01, 1.0);
    for (int s = 0; s < states; ++s) {
        engine::ModelState state;
        if (tied) {
            double total = 0;
            // Each tied state weights every shared Gaussian, and the next line scales the weights
            // to sum to 1.
            for (int g = 0; g < gaussians; ++g) total += state.gaussianWeights.emplace_back(static_cast<float>(weight(random)));
            for (float& w : state.gaussianWeights) w = static_cast<float>(w / total);
        } else {
            // Component c of state s uses Gaussian s * 8 + c, each with weight 1/8.
            for (int c = 0; c < 8; ++c) state.components.push_back({0.125f, static_cast<uint32_t>(s * 8 + c)});
        }
        d.states.push_back(state);
    }
    for (int u = 0; u <= kUnits; ++u) {
        engine::ModelUnit unit;
        // The last unit gets the pause code; the others take codes 10 to 57.
        unit.code = static_cast<uint16_t>(u == kUnits ? engine::kPhrasePauseUnit : kFirstUnit + u);
        for (int k = 0; k < 3; ++k) {
            unit.states.push_back(static_cast<uint16_t>(u * 3 + k));
            unit.transitions.push_back(engine::transitionValue(0.6));
        }
        d.units.push_back(unit);
    }
    engine::foldGaussianNormalisers(d);
    std::string reason;
    auto set = engine::ModelSet::parse(engine::encodeModelFile(d), &reason);
    // A parse failure throws with the parser's reason.
    if (!set) throw std::runtime_error(reason);
    return set;
}

std::vector<SyntheticPhrase> syntheticPhrases(int count) {
    std::mt19937 random(77);
    std::uniform_int_distribution<int> length(12, 24), unit(kFirstUnit, kFirstUnit + kUnits - 1);
    std::vector<SyntheticPhrase> phrases;
    for (int p = 0; p < count; ++p) {
        SyntheticPhrase phrase{"phrase " + std::to_string(p), {}};
        for (int n = length(random); n > 0; --n) phrase.units.push_back(static_cast<uint16_t>(unit(random)));
        phrases.push_back(phrase);
    }
    return phrases;
}

std::vector<int16_t> syntheticUtterance(double seconds) {
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0, 1);
    const int quiet = 4000;
    // 4000 zero samples (0.25 s) pad each end, so 3 seconds leave 40000 samples of signal.
    const int speech = static_cast<int>(seconds * 16000) - 2 * quiet;
    std::vector<int16_t> s(quiet, 0);
    double phase = 0, y1 = 0, y2 = 0;
    for (int n = 0; n < speech; ++n) {
        const int syllable = n / 3200;  // 0.2 s
        const double within = (n % 3200) / 3200.0;
        // Each 3200-sample syllable is shaped by a half sine that rises from zero and falls back
        // to it.
        const double envelope = std::sin(std::numbers::pi * within);
        const double pitch = 110 + 20 * std::sin(n / 4000.0);
        const double resonance = 500 + 250 * (syllable % 7);
        phase += 2 * std::numbers::pi * pitch / 16000;
        const double r = 0.95, w = 2 * std::numbers::pi * resonance / 16000;
        // Every third syllable is driven by noise; the others get a pulse of 8 while the pitch
        // phase is within its first 0.3 radians of each cycle.
        const double excitation = syllable % 3 == 2 ? noise(random) : (std::fmod(phase, 2 * std::numbers::pi) < 0.3 ? 8.0 : 0.0);
        // A two-pole resonator of radius 0.95, whose frequency steps through seven values from 500
        // to 2000 Hz, one per syllable.
        const double y = excitation + 2 * r * std::cos(w) * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        // Clamping to ±32000 keeps the scaled value within int16 before the cast.
        s.push_back(static_cast<int16_t>(std::clamp(600 * envelope * y, -32000.0, 32000.0)));
    }
    s.insert(s.end(), quiet, 0);
    return s;
}

}  // namespace lexaro::bench
