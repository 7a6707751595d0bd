/*
 * Converts the trained HmmSet into the engine's ModelDescription, either as a mixture model or as
 * a tied-codebook model. Both builders emit the Gaussians, one state per trained state in index
 * order, and the units from exportUnits. They then append one extra state with a vanishing weight
 * and the placeholder unit that points at it. engine::foldGaussianNormalisers runs last, once
 * every Gaussian and state is in place.
 */
#include "tools/amtrain/model_export.h"

#include <algorithm>
#include <cmath>

namespace lexaro::amtrain {

namespace {

// The placeholder's only state: weight 1e-30 puts some 70000 on every frame.
constexpr double kNeverWeight = 1e-30;

engine::ModelGaussian exportGaussian(const Gaussian& g, uint32_t id) {
    engine::ModelGaussian out;
    out.id = id;
    out.means.resize(kFeatureDimension);
    out.inverseVariances.resize(kFeatureDimension);
    for (int d = 0; d < kFeatureDimension; ++d) {
        out.means[d] = engine::modelMean(g.mean[d]);
        out.inverseVariances[d] = engine::modelInverseVariance(g.variance[d]);
    }
    return out;
}

// Units come out in ascending code order, because units() is a std::map. Each state index is
// narrowed to uint16_t, so state ids must fit in 16 bits. Each state's transition value is derived
// from its trained self-loop.
void exportUnits(const HmmSet& models, engine::ModelDescription& out) {
    for (const auto& [code, states] : models.units()) {
        engine::ModelUnit unit;
        unit.code = code;
        for (int s : states) {
            unit.states.push_back(static_cast<uint16_t>(s));
            unit.transitions.push_back(engine::transitionValue(models.state(s).selfLoop));
        }
        out.units.push_back(unit);
    }
}

// The placeholder has a single state whose self-loop is fixed at 0.5 rather than trained.
engine::ModelUnit placeholder(uint16_t code, int state) {
    engine::ModelUnit unit;
    unit.code = code;
    unit.states = {static_cast<uint16_t>(state)};
    unit.transitions = {engine::transitionValue(0.5)};
    return unit;
}

}  // namespace

engine::ModelDescription mixtureModel(const HmmSet& models, uint16_t placeholderUnit) {
    engine::ModelDescription out;
    out.kind = engine::ModelKind::Mixtures;
    out.dimension = kFeatureDimension;
    // Ids run on across all states in order, so the trained Gaussians get ids 0 to gaussianCount()
    // - 1, with no gaps.
    uint32_t nextId = 0;
    for (int s = 0; s < models.stateCount(); ++s) {
        engine::ModelState state;
        // Heaviest first: the engine stops summing a component once it
        // costs more than the best so far, and the heavy ones win most often.
        std::vector<Gaussian> mixture = models.state(s).mixture;
        std::stable_sort(mixture.begin(), mixture.end(),
                         [](const Gaussian& a, const Gaussian& b) { return a.weight > b.weight; });
        for (const Gaussian& g : mixture) {
            out.gaussians.push_back(exportGaussian(g, nextId));
            state.components.push_back({static_cast<float>(g.weight), nextId});
            ++nextId;
        }
        out.states.push_back(state);
    }
    exportUnits(models, out);
    engine::ModelState never;
    // The extra state has one component, which points at Gaussian 0 and has weight kNeverWeight.
    // No Gaussian of its own is added.
    never.components.push_back({static_cast<float>(kNeverWeight), 0});
    out.states.push_back(never);
    // The placeholder's state is the one just appended, so its index is the last in out.states.
    out.units.push_back(placeholder(placeholderUnit, static_cast<int>(out.states.size()) - 1));
    engine::foldGaussianNormalisers(out);
    return out;
}

engine::ModelDescription tiedModel(const HmmSet& models, const Codebook& codebook, const TiedStateWeights& weights,
                                   uint16_t placeholderUnit) {
    engine::ModelDescription out;
    out.kind = engine::ModelKind::TiedGaussians;
    out.dimension = kFeatureDimension;
    // Each codebook Gaussian's id is its index in the codebook, and that is the position each
    // state's weight vector refers to.
    for (size_t g = 0; g < codebook.gaussians.size(); ++g) {
        engine::ModelGaussian gauss = exportGaussian(codebook.gaussians[g], static_cast<uint32_t>(g));
        // The weight is floored at 1e-12 so that its log stays finite.
        gauss.logWeight = static_cast<float>(std::log(std::max(codebook.gaussians[g].weight, 1e-12)));
        out.gaussians.push_back(gauss);
    }
    for (int s = 0; s < models.stateCount(); ++s) {
        engine::ModelState state;
        // weights.probability must hold one row for every state of `models`.
        for (double p : weights.probability[s]) state.gaussianWeights.push_back(static_cast<float>(p));
        out.states.push_back(state);
    }
    exportUnits(models, out);
    engine::ModelState never;
    // The extra state gives kNeverWeight to every codebook Gaussian, so its weight vector has the
    // same length as those of the trained states.
    never.gaussianWeights.assign(codebook.gaussians.size(), static_cast<float>(kNeverWeight));
    out.states.push_back(never);
    out.units.push_back(placeholder(placeholderUnit, static_cast<int>(out.states.size()) - 1));
    engine::foldGaussianNormalisers(out);
    return out;
}

}  // namespace lexaro::amtrain
