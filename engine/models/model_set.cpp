#include "engine/models/model_set.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <new>
#include <unordered_map>

#include "engine/frontend/fatal_report.h"
#include "engine/models/byte_reader.h"
#include "engine/models/model_file_format.h"

namespace lexaro::engine {

namespace {

// A term of the distance sum is limited here: its square (4.2 million)
// already exceeds any state cost, and 39 of them still fit 32 bits.
constexpr int32_t kTermLimit = 2047;

template <typename T>
void allocate(std::vector<T>& buffer, size_t size, const char* message) {
    try {
        buffer.assign(size, T{});
    } catch (const std::bad_alloc&) {
        fatalReport("%s", message);
    }
}

struct Damaged {
    std::string reason;
};

}  // namespace

// Reads one model file image into a ModelSet. Every count is checked
// against the bytes left before anything is allocated or read.
class ModelFileParser {
public:
    explicit ModelFileParser(std::span<const uint8_t> file) : file_(file), reader_(file) {}

    std::unique_ptr<ModelSet> parse() {
        if (file_.size() < static_cast<size_t>(modelfile::kHeaderSize)) throw Damaged{"shorter than its header"};
        format_ = file_[modelfile::kFormatOffset];
        if (std::memcmp(&file_[modelfile::kMark1Offset], modelfile::kMark, 4) != 0 ||
            std::memcmp(&file_[modelfile::kMark2Offset], modelfile::kMark, 4) != 0)
            throw Damaged{"no \"1234\" marks"};
        tied_ = modelfile::isTiedFormat(format_);
        if (!tied_ && !modelfile::isMixtureFormat(format_))
            throw Damaged{"unsupported format byte " + std::to_string(format_)};
        reader_.seek(modelfile::kAlphPositionOffset);
        const uint32_t alph = reader_.u32();
        const uint32_t stts = reader_.u32();
        const uint32_t mxcm = reader_.u32();

        set_.reset(new ModelSet);
        set_->format_ = format_;
        readGaussians(mxcm);
        readStates(stts);
        readUnits(alph);
        keepGaussians();
        return std::move(set_);
    }

private:
    static void check(bool ok, const char* reason) {
        if (!ok) throw Damaged{reason};
    }
    float finite(float value, const char* what) {
        check(!reader_.failed(), what);
        check(std::isfinite(value), "a value that is not a finite number");
        return value;
    }
    void section(uint32_t position, const char (&tag)[5], const char* missing) {
        reader_.seek(position);
        check(reader_.expect(tag), missing);
    }

    // "mxcm": kept raw until "stts" tells which Gaussians are used.
    void readGaussians(uint32_t position) {
        section(position, "mxcm", "no \"mxcm\" section");
        const uint32_t count = reader_.u32();
        const int dimension = reader_.u8();
        reader_.skip(3);
        check(!reader_.failed(), "\"mxcm\" head cut short");
        check(dimension >= 1 && dimension <= modelfile::kMaxDimension, "dimension outside 1..39");
        const uint64_t recordSize = (tied_ ? 8 : 0) + 4 + 8ull * dimension;
        check(reader_.has(count, recordSize), "more Gaussians than the file holds");
        check(!tied_ || count > 0, "tied Gaussians without Gaussians");
        dimension_ = dimension;
        gaussianCount_ = count;
        allocate(rawIds_, count, "Error in new for pWeight");
        allocate(rawWeights_, tied_ ? count : 0, "Error in new for pWeight");
        allocate(rawMeans_, static_cast<size_t>(count) * dimension, "Error in new for pMean");
        allocate(rawInverseVariances_, static_cast<size_t>(count) * dimension, "Error in new for pDispersion");
        for (uint32_t g = 0; g < count; ++g) {
            if (tied_) {
                reader_.skip(4);
                rawWeights_[g] = finite(reader_.f32(), "Gaussian cut short");
            }
            rawIds_[g] = reader_.u32();
            for (int k = 0; k < dimension; ++k) {
                rawMeans_[static_cast<size_t>(g) * dimension + k] = finite(reader_.f32(), "Gaussian cut short");
                rawInverseVariances_[static_cast<size_t>(g) * dimension + k] =
                    finite(reader_.f32(), "Gaussian cut short");
            }
            if (!tied_) check(idToRaw_.emplace(rawIds_[g], g).second, "two Gaussians with one identifier");
        }
    }

    void readStates(uint32_t position) {
        section(position, "stts", "no \"stts\" section");
        const int count = reader_.u16();
        check(!reader_.failed(), "\"stts\" head cut short");
        stateCount_ = count;
        allocate(set_->stay_, count, "Not enough memory. (Function CreateArray<T *&ptr, ...>)");
        allocate(set_->leave_, count, "Not enough memory. (Function CreateArray<T *&ptr, ...>)");
        if (tied_) readTiedStates(count);
        else readMixtureStates(count);
    }

    void readMixtureStates(int count) {
        std::vector<std::vector<ModelSet::Component>> perState;
        try {
            perState.resize(count);
        } catch (const std::bad_alloc&) {
            fatalReport("Error in new for vector_B");
        }
        std::vector<bool> seen(count, false);
        size_t total = 0;
        for (int s = 0; s < count; ++s) {
            const uint16_t index = reader_.u16();
            const uint8_t components = reader_.u8();
            reader_.skip(1);
            check(!reader_.failed(), "state cut short");
            check(index < count, "a state index past the states");
            check(!seen[index], "a state listed twice");
            seen[index] = true;
            check(reader_.has(components, 8), "more components than the file holds");
            try {
                perState[index].reserve(components);
            } catch (const std::bad_alloc&) {
                fatalReport("Error in new for vector_B[j]");
            }
            for (int j = 0; j < components; ++j) {
                const float weight = finite(reader_.f32(), "component cut short");
                const uint32_t id = reader_.u32();
                auto raw = idToRaw_.find(id);
                check(raw != idToRaw_.end(), "a component naming a Gaussian that is not there");
                perState[index].push_back({componentConstant(weight), internalIndex(raw->second)});
            }
            total += components;
        }
        allocate(set_->firstComponent_, static_cast<size_t>(count) + 1, "Error in new for vector_B");
        try {
            set_->components_.reserve(total);
        } catch (const std::bad_alloc&) {
            fatalReport("Error in new for vector_B[j]");
        }
        for (int s = 0; s < count; ++s) {
            set_->firstComponent_[s] = static_cast<uint32_t>(set_->components_.size());
            set_->components_.insert(set_->components_.end(), perState[s].begin(), perState[s].end());
        }
        set_->firstComponent_[count] = static_cast<uint32_t>(set_->components_.size());
    }

    // Gaussians are numbered in the order the components first use them.
    int32_t internalIndex(uint32_t raw) {
        auto [it, added] = rawToInternal_.emplace(raw, static_cast<int32_t>(usedRaw_.size()));
        if (added) usedRaw_.push_back(raw);
        return it->second;
    }

    void readTiedStates(int count) {
        const uint64_t rowBytes = 2 + 4ull * gaussianCount_;
        check(reader_.has(count, rowBytes), "more state weights than the file holds");
        allocate(set_->tiedCosts_, static_cast<size_t>(count) * gaussianCount_, "Error in new for vector_B");
        for (int s = 0; s < count; ++s) {
            reader_.skip(2);
            for (uint32_t g = 0; g < gaussianCount_; ++g)
                set_->tiedCosts_[static_cast<size_t>(s) * gaussianCount_ + g] =
                    tiedStateCost(finite(reader_.f32(), "state weights cut short"));
        }
        for (uint32_t g = 0; g < gaussianCount_; ++g) usedRaw_.push_back(g);
    }

    void readUnits(uint32_t position) {
        section(position, "alph", "no \"alph\" section");
        const int records = reader_.u16();
        const int codes = reader_.u16();
        check(!reader_.failed(), "\"alph\" head cut short");
        check(reader_.has(codes + 1, 2), "unit table cut short");
        const char* tableMemory = "Not enough memory. (Function CreateArray<T *&ptr, ...>)";
        allocate(set_->unitTable_, static_cast<size_t>(codes) + 1, tableMemory);
        for (int c = 0; c <= codes; ++c) {
            const uint16_t entry = reader_.u16();
            check(entry == modelfile::kNoModel || entry < records, "a unit table entry past the records");
            set_->unitTable_[c] = entry;
        }
        check(reader_.has(records, modelfile::kUnitRecordSize), "unit records cut short");
        allocate(set_->units_, records, tableMemory);
        for (int r = 0; r < records; ++r) {
            const uint16_t valid = reader_.u16();
            const int states = reader_.u8();
            uint16_t index[3];
            float x[3];
            for (uint16_t& i : index) i = reader_.u16();
            for (float& v : x) v = reader_.f32();
            check(!reader_.failed(), "unit record cut short");
            if (valid == 0) continue;  // no model
            check(states >= 1 && states <= modelfile::kMaxStatesPerUnit, "a unit with no or more than 3 states");
            ModelSet::Unit& unit = set_->units_[r];
            unit.stateCount = static_cast<uint8_t>(states);
            for (int i = 0; i < states; ++i) {
                check(index[i] < stateCount_, "a unit state past the states");
                check(std::isfinite(x[i]), "a value that is not a finite number");
                unit.states[i] = index[i];
                // States shared by several units take the costs of the last one.
                set_->stay_[index[i]] = stayCost(x[i]);
                set_->leave_[index[i]] = leaveCost(x[i]);
            }
        }
    }

    // Converts the Gaussians kept (tied: all; mixtures: the used ones).
    void keepGaussians() {
        const size_t kept = usedRaw_.size();
        const int d = dimension_;
        set_->dimension_ = d;
        set_->gaussianCount_ = static_cast<int>(kept);
        allocate(set_->means_, kept * d, "Error in new for pMean");
        allocate(set_->scales_, kept * d, "Error in new for pDispersion");
        allocate(set_->gaussianWeights_, tied_ ? kept : 0, "Error in new for pWeight");
        for (size_t g = 0; g < kept; ++g) {
            const size_t raw = usedRaw_[g];
            for (int k = 0; k < d; ++k) {
                set_->means_[g * d + k] = fixedMean(rawMeans_[raw * d + k]);
                set_->scales_[g * d + k] = scaleFactor(rawInverseVariances_[raw * d + k]);
            }
            if (tied_) set_->gaussianWeights_[g] = tiedGaussianWeight(rawWeights_[raw]);
        }
    }

    std::span<const uint8_t> file_;
    ByteReader reader_;
    uint8_t format_ = 0;
    bool tied_ = false;
    int dimension_ = 0;
    uint32_t gaussianCount_ = 0;
    int stateCount_ = 0;
    std::vector<uint32_t> rawIds_;
    std::vector<float> rawWeights_, rawMeans_, rawInverseVariances_;
    std::unordered_map<uint32_t, uint32_t> idToRaw_;
    std::unordered_map<uint32_t, int32_t> rawToInternal_;
    std::vector<uint32_t> usedRaw_;
    std::unique_ptr<ModelSet> set_;
};

std::unique_ptr<ModelSet> ModelSet::parse(std::span<const uint8_t> file, std::string* reason) {
    try {
        return ModelFileParser(file).parse();
    } catch (const Damaged& damaged) {
        if (reason) *reason = damaged.reason;
        return nullptr;
    }
}

std::unique_ptr<ModelSet> ModelSet::tryLoad(const std::filesystem::path& path, std::string* reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (reason) *reason = "cannot open " + path.string();
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::bad_alloc&) {
        fatalReport("Not enough memory. (Function CreateArray<T *&ptr, ...>)");
    }
    if (in.bad()) {
        if (reason) *reason = "cannot read " + path.string();
        return nullptr;
    }
    return parse(bytes, reason);
}

std::unique_ptr<ModelSet> ModelSet::load(const std::filesystem::path& path) {
    auto set = tryLoad(path, nullptr);
    if (!set) fatalReport("%s", kModelsDamagedMessage);
    return set;
}

bool ModelSet::tiedGaussians() const { return modelfile::scoresTied(format_); }

const ModelSet::Unit* ModelSet::unit(uint32_t code) const {
    if (code >= unitTable_.size()) return nullptr;
    const uint16_t record = unitTable_[code];
    if (record == modelfile::kNoModel) return nullptr;
    const Unit& u = units_[record];
    return u.stateCount ? &u : nullptr;
}

bool ModelSet::expandUnit(uint32_t code, std::vector<uint16_t>& states) const {
    const Unit* u = unit(code);
    if (!u) return false;
    states.insert(states.end(), u->states, u->states + u->stateCount);
    return true;
}

std::span<const ModelSet::Component> ModelSet::components(int state) const {
    if (firstComponent_.empty()) return {};
    return {components_.data() + firstComponent_[state], components_.data() + firstComponent_[state + 1]};
}

uint32_t ModelSet::squaredDistance(int gaussian, const int16_t* frame, uint32_t limit) const {
    const int16_t* m = mean(gaussian);
    const int16_t* s = scale(gaussian);
    auto term = [&](int k) -> uint32_t {
        int32_t t = (int32_t{s[k]} * (int32_t{m[k]} - frame[k])) >> 12;
        t = std::clamp(t, -kTermLimit, kTermLimit);
        return static_cast<uint32_t>(t * t);
    };
    uint32_t sum = 0;
    const int d4 = dimensionRoundedTo4();
    int k = 0;
    for (; k < d4; k += 4) {
        sum += term(k) + term(k + 1) + term(k + 2) + term(k + 3);
        if (sum > limit) return sum;
    }
    for (; k < dimension_; ++k) sum += term(k);
    return sum;
}

int32_t ModelSet::mixtureStateCost(int state, const int16_t* frame) const {
    const auto list = components(state);
    if (list.empty()) return kStateCostCap;
    int64_t best = INT64_MAX;
    const int d = dimension_;
    for (const Component& c : list) {
        const int16_t* m = mean(c.gaussian);
        const int16_t* s = scale(c.gaussian);
        int64_t cost = c.constant;
        for (int k = 0; k < d && cost < best; ++k) {  // a costlier component cannot win
            int32_t t = (int32_t{s[k]} * (int32_t{m[k]} - frame[k])) >> 12;
            t = std::clamp(t, -kTermLimit, kTermLimit);
            cost += (t * t) >> 1;
        }
        best = std::min(best, cost);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(best, 0, kStateCostCap));
}

int ModelSet::chooseGaussian(const int16_t* frame) const {
    int best = 0;
    int64_t bestCost = INT64_MAX;
    for (int g = 0; g < gaussianCount_; ++g) {
        const int64_t w = gaussianWeights_[g];
        // Abandon the sum as soon as it cannot beat the best so far.
        const int64_t room = bestCost == INT64_MAX ? INT64_MAX : bestCost - w;
        if (room < 0) continue;
        const uint32_t limit = static_cast<uint32_t>(std::min<int64_t>(room, UINT32_MAX));
        const uint32_t distance = squaredDistance(g, frame, limit);
        const int64_t cost = w + distance;
        if (cost < bestCost) {
            bestCost = cost;
            best = g;
        }
    }
    return best;
}

int32_t ModelSet::stateCost(int state, const int16_t* frame) const {
    if (tiedGaussians()) return tiedStateCost(state, chooseGaussian(frame));
    return mixtureStateCost(state, frame);
}

}  // namespace lexaro::engine
