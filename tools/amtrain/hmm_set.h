#pragma once
// The models being trained, in floating point and feature units: per unit
// code its states (three, or fewer for the phones that are often shorter), per state a diagonal Gaussian mixture and the
// probability of staying in the state. Exported to the engine's file
// formats by model_export.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace lexaro::amtrain {

constexpr int kFeatureDimension = 39;
constexpr int kStatesPerUnit = 3;
constexpr int kPaddedDimension = 40;
using FeatureVector = std::array<double, kFeatureDimension>;

struct Gaussian {
    double weight = 1;
    FeatureVector mean{};
    FeatureVector variance{};
    // Scoring form, refreshed by prepare(): ln weight - 1/2 sum ln(2 pi
    // variance), and the mean and 1 / (2 variance) as padded floats.
    double logConstant = 0;
    alignas(32) std::array<float, kPaddedDimension> scoringMean{};
    alignas(32) std::array<float, kPaddedDimension> halfPrecision{};
};

// A frame as the scorers take it: floats, padded with zeros.
using ScoringFrame = std::array<float, kPaddedDimension>;
void toScoringFrame(const int16_t* frame, ScoringFrame& out);

struct StateModel {
    std::vector<Gaussian> mixture;
    double selfLoop = 0.6;
    double occupancy = 0;  // frames aligned to the state in the last pass
};

class HmmSet {
public:
    int addState(StateModel state);
    // Names the states (1..kStatesPerUnit, in order) that model `code`.
    void addUnit(uint16_t code, std::vector<int> states) { units_[code] = std::move(states); }

    bool hasUnit(uint16_t code) const { return units_.count(code) != 0; }
    const std::vector<int>& unitStates(uint16_t code) const { return units_.at(code); }
    const std::map<uint16_t, std::vector<int>>& units() const { return units_; }

    int stateCount() const { return static_cast<int>(states_.size()); }
    StateModel& state(int s) { return states_[s]; }
    const StateModel& state(int s) const { return states_[s]; }
    size_t gaussianCount() const;

    // Refreshes the derived values of every Gaussian after an update.
    void prepare();
    // ln p(frame | state) of the mixture's best component (as the engine
    // scores a state).
    double bestLogLikelihood(int state, const ScoringFrame& frame) const;
    // Per component ln(w_j N_j(frame)), into `out`; returns their log-sum.
    double componentLogLikelihoods(int state, const ScoringFrame& frame, std::vector<double>& out) const;

private:
    std::vector<StateModel> states_;
    std::map<uint16_t, std::vector<int>> units_;
};

double componentLogLikelihood(const Gaussian& g, const ScoringFrame& frame);

}  // namespace lexaro::amtrain
