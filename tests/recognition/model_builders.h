#pragma once
// Small hand-made model descriptions for the recognition tests.

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/models/model_set.h"
#include "engine/models/model_writer.h"

namespace lexaro::engine::test {

inline std::unique_ptr<ModelSet> loadDescription(const ModelDescription& description) {
    std::vector<uint8_t> bytes = encodeModelFile(description);
    std::string reason;
    auto set = ModelSet::parse(bytes, &reason);
    if (!set) throw std::runtime_error("model did not load: " + reason);
    return set;
}

// A Gaussian whose means are given in feature units, with one standard
// deviation (feature units) for every dimension.
inline ModelGaussian featureGaussian(uint32_t id, std::vector<double> featureMeans, double featureDeviation) {
    ModelGaussian g;
    g.id = id;
    for (double m : featureMeans) {
        g.means.push_back(modelMean(m));
        g.inverseVariances.push_back(modelInverseVariance(featureDeviation * featureDeviation));
    }
    return g;
}

// One state per unit, one Gaussian per state, self-loop probability 1/2
// (stay and leave both cost 709): the simplest model whose path costs a
// test can add up by hand. `means[u]` is unit `codes[u]`'s mean in the
// first feature dimension (the model has dimension 1).
inline ModelDescription singleStateUnits(const std::vector<uint16_t>& codes, const std::vector<double>& means,
                                         double deviation) {
    ModelDescription d;
    d.kind = ModelKind::Mixtures;
    d.dimension = 1;
    for (size_t u = 0; u < codes.size(); ++u) {
        d.gaussians.push_back(featureGaussian(static_cast<uint32_t>(100 + u), {means[u]}, deviation));
        ModelState s;
        s.components.push_back({1.0f, static_cast<uint32_t>(100 + u)});
        d.states.push_back(s);
        d.units.push_back({codes[u], {static_cast<uint16_t>(u)}, {transitionValue(0.5)}});
    }
    return d;
}

}  // namespace lexaro::engine::test
