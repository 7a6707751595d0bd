#pragma once
// ModelSet: one acoustic model file loaded into integer form.
//
// Units (context-dependent phone models) map through the unit table to
// records of up to three states; every state has a stay and a leave cost
// and is scored against a feature frame in one of two ways:
//  - per-state mixtures (format 1..9): the cheapest of the state's
//    components, cost_j = c_j + sum_k (((s_k (m_k - x_k)) >> 12)^2 >> 1);
//  - tied Gaussians (format 101..149): the frame's single best Gaussian g
//    (cost_g = w_g + sum_k ((s_k (m_k - x_k)) >> 12)^2, abandoned as soon
//    as it exceeds the best so far) is chosen once, and every state costs
//    its stored cost for g.
// Each squared term is limited so that no sum can overflow (a single term
// that large already exceeds the state cost cap), and a state's cost is
// limited to 0..715827. The sums run eight dimensions at a time where the
// processor can (gaussian_distance.h).
//
// Loading a file that is missing or damaged in any way (bad marks,
// unsupported format, missing section, truncated section, counts beyond
// the file, a dimension above 39, table entries past the records, state
// indices past the states, unknown Gaussian identifiers, non-finite
// values) is the engine's fatal error "Input models file  was not found or
// damage."; running out of memory reports the buffer that failed.
//
// A file is read through a mapping (platform/file_view.h) and converted
// straight into the integer form; the mapping's pages are given back as the
// reader passes them, so loading never holds the file's floats besides
// their converted values.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/models/gaussian_distance.h"
#include "engine/models/model_conversions.h"

namespace lexaro::engine {

inline constexpr const char* kModelsDamagedMessage = "Input models file  was not found or damage.";
inline constexpr const char* kTreeDamagedMessage = "Input tree file  was not found or damage.";

class ModelSet {
public:
    struct Unit {
        uint8_t stateCount = 0;
        uint16_t states[3] = {0, 0, 0};
    };

    // Loads a model file; any failure ends the engine through the fatal report.
    static std::unique_ptr<ModelSet> load(const std::filesystem::path& path);
    // Loads without the fatal report for a damaged file: null and the
    // reason (for tools and diagnostics). Running out of memory is still fatal.
    static std::unique_ptr<ModelSet> tryLoad(const std::filesystem::path& path, std::string* reason);
    static std::unique_ptr<ModelSet> parse(std::span<const uint8_t> file, std::string* reason);

    uint8_t formatByte() const { return format_; }
    bool tiedGaussians() const;
    // The decision tree of the tied scoring; no tree file is ever read.
    bool hasTree() const { return false; }

    int dimension() const { return dimension_; }
    int dimensionRoundedTo4() const { return dimension_ & ~3; }
    int stateCount() const { return static_cast<int>(stay_.size()); }
    // Gaussians kept: all of them in tied files, the used ones otherwise.
    int gaussianCount() const { return gaussianCount_; }

    // Unit codes 0..unitCodeLimit()-1 have table entries.
    int unitCodeLimit() const { return static_cast<int>(unitTable_.size()); }
    // The model of a unit code, or null when it has none.
    const Unit* unit(uint32_t code) const;
    // Appends the unit's state indices; false when the unit has no model.
    bool expandUnit(uint32_t code, std::vector<uint16_t>& states) const;

    int32_t stayCost(int state) const { return stay_[state]; }
    int32_t leaveCost(int state) const { return leave_[state]; }

    // A frame of at least dimension() values, ready for the scoring below
    // (the decoder prepares each frame once).
    void prepareFrame(const int16_t* frame, ScoringFrame& out) const;

    // Per-state mixtures: the state's acoustic cost for a frame.
    int32_t mixtureStateCost(int state, const ScoringFrame& frame) const;
    int32_t mixtureStateCost(int state, const int16_t* frame) const;
    // Tied Gaussians: the frame's best Gaussian, then any state's cost for it.
    int chooseGaussian(const ScoringFrame& frame) const;
    int chooseGaussian(const int16_t* frame) const;
    int32_t tiedStateCost(int state, int gaussian) const {
        return tiedCosts_[static_cast<size_t>(state) * gaussianCount_ + gaussian];
    }
    // Either rule, for callers that score a single state now and then.
    int32_t stateCost(int state, const int16_t* frame) const;

    // The integer form, for tests and diagnostics.
    using Component = MixtureComponent;
    std::span<const Component> components(int state) const;
    // dimension() values each (stored in kScoredDimension slots).
    const int16_t* mean(int gaussian) const { return &means_[static_cast<size_t>(gaussian) * kScoredDimension]; }
    const int16_t* scale(int gaussian) const { return &scales_[static_cast<size_t>(gaussian) * kScoredDimension]; }
    int32_t gaussianWeight(int gaussian) const { return gaussianWeights_[gaussian]; }

private:
    friend class ModelFileParser;
    ModelSet() = default;

    uint8_t format_ = 0;
    int dimension_ = 0;
    int gaussianCount_ = 0;
    std::vector<uint16_t> unitTable_;  // unit code -> record index or 0xFFFF
    std::vector<Unit> units_;          // records; stateCount 0 = invalid record
    std::vector<int32_t> stay_, leave_;
    std::vector<uint32_t> firstComponent_;  // per state, plus one end entry
    std::vector<Component> components_;
    std::vector<int16_t> means_, scales_;  // kScoredDimension per Gaussian, zero-padded
    // A frame within these limits, dimension by dimension, differs from
    // every mean by a 16-bit value; with narrow scales too, the scoring
    // leaves out its checks.
    std::array<int16_t, kScoredDimension> fitLow_{}, fitHigh_{};
    bool scalesNarrow_ = false;
    const DistanceKernels* kernels_ = &distanceKernels();
    std::vector<int32_t> gaussianWeights_;  // tied: trunc(-2048 weight)
    std::vector<int32_t> tiedCosts_;        // tied: state x Gaussian
};

}  // namespace lexaro::engine
