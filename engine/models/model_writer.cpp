/*
 * Builds the byte image of a model file from a ModelDescription, in the layout ModelFileParser
 * reads. encodeModelFile first runs validateModel and throws on any problem. It writes the header
 * with zeroed section positions, then emits "alph", "stts" and "mxcm" in that order, patching each
 * position in as its section begins. writeModelFile turns validation failures into text and stores
 * the bytes atomically. foldGaussianNormalisers is a separate step that rewrites weights in place,
 * so that the Gaussian normalising constants are carried by the weights; it must run before
 * encoding for them to be included.
 */
#include "engine/models/model_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/models/model_file_format.h"
#include "platform/whole_file.h"

namespace lexaro::engine {

namespace {

// Appends little-endian values to a growing buffer; patch32 overwrites four bytes already written,
// so at + 4 must not exceed size().
class ByteWriter {
public:
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    // memcpy copies the float's IEEE bit pattern without breaking aliasing rules.
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    void tag(const char* t) { bytes_.insert(bytes_.end(), t, t + 4); }
    void zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    size_t size() const { return bytes_.size(); }
    void patch32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

bool allFinite(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// A formatByte of 0 picks the default (1 for mixtures, 101 for tied); any other value is kept and
// judged by validateModel.
uint8_t formatOf(const ModelDescription& m) {
    if (m.formatByte != 0) return m.formatByte;
    return m.kind == ModelKind::Mixtures ? 1 : 101;
}

}  // namespace

// E.g. p = 0.5 gives about 0.693; p = 1 gives 0, which validateModel rejects because transition
// values must be above 0.
float transitionValue(double selfLoopProbability) {
    return static_cast<float>(-std::log(selfLoopProbability));
}

// Sums 0.5 ln(iv / 2π) over the dimensions; iv is clamped to 1e-30..10, the upper limit being the
// same 10 that scaleFactor applies. E.g. iv = 2π adds 0.
double gaussianLogNormaliser(const std::vector<float>& inverseVariances) {
    double sum = 0;
    for (float iv : inverseVariances) {
        double limited = std::clamp<double>(iv, 1e-30, 10.0);
        sum += 0.5 * std::log(limited / (2 * std::numbers::pi));
    }
    return sum;
}

void foldGaussianNormalisers(ModelDescription& model) {
    std::vector<double> normaliser(model.gaussians.size());
    for (size_t g = 0; g < model.gaussians.size(); ++g)
        normaliser[g] = gaussianLogNormaliser(model.gaussians[g].inverseVariances);

    // Each log weight gains its normaliser, then the largest total is subtracted, so the best
    // Gaussian ends at 0 and all others fall below it.
    if (model.kind == ModelKind::TiedGaussians) {
        double top = -INFINITY;
        for (size_t g = 0; g < model.gaussians.size(); ++g)
            top = std::max(top, model.gaussians[g].logWeight + normaliser[g]);
        for (size_t g = 0; g < model.gaussians.size(); ++g)
            model.gaussians[g].logWeight = static_cast<float>(model.gaussians[g].logWeight + normaliser[g] - top);
        return;
    }

    // The first Gaussian with an identifier wins, and unknown identifiers get no normaliser.
    // Weights are floored at 1e-300 so that a zero weight still has a finite log. After
    // exponentiation, the top component weighs exactly 1; e.g. 0.5 and 0.25 with zero normalisers
    // become 1 and 0.5.
    std::unordered_map<uint32_t, size_t> byId;
    for (size_t g = 0; g < model.gaussians.size(); ++g) byId.emplace(model.gaussians[g].id, g);
    auto logScore = [&](const ModelComponent& c) {
        auto it = byId.find(c.gaussianId);
        double n = it == byId.end() ? 0 : normaliser[it->second];
        return std::log(std::max<double>(c.weight, 1e-300)) + n;
    };
    double top = -INFINITY;
    for (const ModelState& s : model.states)
        for (const ModelComponent& c : s.components) top = std::max(top, logScore(c));
    for (ModelState& s : model.states)
        for (ModelComponent& c : s.components) c.weight = static_cast<float>(std::exp(logScore(c) - top));
}

// Returns the first problem as text, or an empty string when every check passes.
std::string validateModel(const ModelDescription& m) {
    const uint8_t format = formatOf(m);
    const bool tied = m.kind == ModelKind::TiedGaussians;
    if (tied ? !modelfile::isTiedFormat(format) : !modelfile::isMixtureFormat(format))
        return "format byte " + std::to_string(format) + " does not fit the model kind";
    if (m.dimension < 1 || m.dimension > modelfile::kMaxDimension) return "dimension outside 1..39";
    if (tied && m.gaussians.empty()) return "tied Gaussians without Gaussians";
    std::unordered_set<uint32_t> ids;
    for (size_t g = 0; g < m.gaussians.size(); ++g) {
        const ModelGaussian& gauss = m.gaussians[g];
        const std::string which = "Gaussian " + std::to_string(g);
        if (gauss.means.size() != static_cast<size_t>(m.dimension) ||
            gauss.inverseVariances.size() != static_cast<size_t>(m.dimension))
            return which + " does not have `dimension` means and inverse variances";
        if (!allFinite(gauss.means) || !allFinite(gauss.inverseVariances) || !std::isfinite(gauss.logWeight))
            return which + " has a value that is not a finite number";
        // Identifiers are collected only for mixtures; tied files write each Gaussian's ordinal
        // instead.
        if (!tied && !ids.insert(gauss.id).second) return which + " repeats identifier " + std::to_string(gauss.id);
    }
    // Counts are stored as u16, component counts as u8.
    if (m.states.size() > 65535) return "more than 65535 states";
    for (size_t s = 0; s < m.states.size(); ++s) {
        const ModelState& state = m.states[s];
        const std::string which = "state " + std::to_string(s);
        if (tied) {
            if (state.gaussianWeights.size() != m.gaussians.size()) return which + " needs one weight per Gaussian";
            if (!allFinite(state.gaussianWeights)) return which + " has a weight that is not a finite number";
        } else {
            if (state.components.size() > 255) return which + " has more than 255 components";
            for (const ModelComponent& c : state.components) {
                if (!std::isfinite(c.weight)) return which + " has a weight that is not a finite number";
                if (!ids.count(c.gaussianId))
                    return which + " names Gaussian " + std::to_string(c.gaussianId) + " that is not there";
            }
        }
    }
    if (m.units.size() > 65535) return "more than 65535 units";
    std::unordered_set<uint16_t> codes;
    for (const ModelUnit& u : m.units) {
        const std::string which = "unit " + std::to_string(u.code);
        if (!codes.insert(u.code).second) return which + " is described twice";
        if (u.states.empty() || u.states.size() > modelfile::kMaxStatesPerUnit) return which + " needs 1..3 states";
        if (u.transitions.size() != u.states.size()) return which + " needs one transition value per state";
        for (uint16_t s : u.states)
            if (s >= m.states.size()) return which + " names state " + std::to_string(s) + " that is not there";
        for (float x : u.transitions)
            if (!std::isfinite(x) || x <= 0) return which + " has a transition value that is not above 0";
    }
    return {};
}

std::vector<uint8_t> encodeModelFile(const ModelDescription& m) {
    if (std::string problem = validateModel(m); !problem.empty()) throw std::invalid_argument(problem);
    const bool tied = m.kind == ModelKind::TiedGaussians;
    ByteWriter w;
    w.u8(0);
    w.u8(formatOf(m));
    w.tag(modelfile::kMark);
    w.u32(0);
    w.tag(modelfile::kMark);
    const size_t positions = w.size();
    w.zeros(12);

    // "alph"
    w.patch32(positions, static_cast<uint32_t>(w.size()));
    w.tag("alph");
    w.u16(static_cast<uint16_t>(m.units.size()));
    // The head stores highest and the table has highest + 1 entries, as the reader expects U + 1
    // of them; e.g. codes 3 and 7 give 8 entries, with 0 and 1 at 3 and 7 and 0xFFFF elsewhere.
    int highest = 0;
    for (const ModelUnit& u : m.units) highest = std::max<int>(highest, u.code);
    std::vector<uint16_t> table(static_cast<size_t>(highest) + 1, modelfile::kNoModel);
    for (size_t r = 0; r < m.units.size(); ++r) table[m.units[r].code] = static_cast<uint16_t>(r);
    w.u16(static_cast<uint16_t>(highest));
    for (uint16_t entry : table) w.u16(entry);
    for (const ModelUnit& u : m.units) {
        w.u16(1);
        w.u8(static_cast<uint8_t>(u.states.size()));
        // Unused state slots and transition values are written as 0 to fill the fixed 21-byte
        // record.
        for (int i = 0; i < modelfile::kMaxStatesPerUnit; ++i) w.u16(i < static_cast<int>(u.states.size()) ? u.states[i] : 0);
        for (int i = 0; i < modelfile::kMaxStatesPerUnit; ++i)
            w.f32(i < static_cast<int>(u.transitions.size()) ? u.transitions[i] : 0.0f);
    }

    // "stts"
    w.patch32(positions + 4, static_cast<uint32_t>(w.size()));
    w.tag("stts");
    w.u16(static_cast<uint16_t>(m.states.size()));
    for (size_t s = 0; s < m.states.size(); ++s) {
        const ModelState& state = m.states[s];
        // Each state is written at its own index, so the reader finds every index exactly once.
        w.u16(static_cast<uint16_t>(s));
        if (tied) {
            for (float weight : state.gaussianWeights) w.f32(weight);
        } else {
            w.u8(static_cast<uint8_t>(state.components.size()));
            w.u8(0);
            for (const ModelComponent& c : state.components) {
                w.f32(c.weight);
                w.u32(c.gaussianId);
            }
        }
    }

    // "mxcm"
    w.patch32(positions + 8, static_cast<uint32_t>(w.size()));
    w.tag("mxcm");
    w.u32(static_cast<uint32_t>(m.gaussians.size()));
    w.u8(static_cast<uint8_t>(m.dimension));
    w.zeros(3);
    for (size_t g = 0; g < m.gaussians.size(); ++g) {
        const ModelGaussian& gauss = m.gaussians[g];
        if (tied) {
            // The ordinal goes into both the unused field and the identifier field.
            w.u32(static_cast<uint32_t>(g));
            w.f32(gauss.logWeight);
        }
        w.u32(tied ? static_cast<uint32_t>(g) : gauss.id);
        for (int k = 0; k < m.dimension; ++k) {
            w.f32(gauss.means[k]);
            w.f32(gauss.inverseVariances[k]);
        }
    }
    return w.take();
}

bool writeModelFile(const std::filesystem::path& path, const ModelDescription& model, std::string* error) {
    // Only validation errors are caught; if the write fails, the text is taken from errno.
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    std::vector<uint8_t> bytes;
    try {
        bytes = encodeModelFile(model);
    } catch (const std::invalid_argument& e) {
        return fail(e.what());
    }
    if (!platform::writeFileAtomically(path, bytes.data(), bytes.size()))
        return fail("cannot write " + path.string() + ": " + std::strerror(errno));
    return true;
}

}  // namespace lexaro::engine
