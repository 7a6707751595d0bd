/*
 * Parses a model file image into a ModelSet and scores feature frames against it.
 * ModelFileParser::parse checks the header and then reads the sections in a fixed order. "mxcm" is
 * validated and indexed first, because "stts" components must resolve identifiers found there.
 * "stts" comes before "alph", because unit state indices are checked against the state count.
 * keepGaussians then converts only the Gaussians that are kept. Malformed input throws Damaged,
 * which parse and tryLoad turn into a null result with a reason, while memory exhaustion goes to
 * fatalReport. Scoring prepares a padded frame once, then takes either the cheapest mixture
 * component or one best tied Gaussian and the state's stored cost for it.
 */
#include "engine/models/model_set.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>

#include "engine/frontend/fatal_report.h"
#include "engine/models/byte_reader.h"
#include "engine/models/model_file_format.h"
#include "platform/file_view.h"

namespace lexaro::engine {

namespace {

// Sizes and zero-fills a buffer; a failed allocation is fatal rather than a Damaged throw, so
// running out of memory is never reported as a damaged file.
template <typename T>
void allocate(std::vector<T>& buffer, size_t size, const char* message) {
    try {
        buffer.assign(size, T{});
    } catch (const std::bad_alloc&) {
        fatalReport("%s", message);
    }
}

// Thrown for any malformed input and caught only by ModelSet::parse and tryLoad.
struct Damaged {
    std::string reason;
};

}  // namespace

// Reads one model file image into a ModelSet. Every count is checked
// against the bytes left before anything is allocated or read.
class ModelFileParser {
public:
    // `view` (if any) is the mapped file the image is: its pages are given
    // back as the passes read past them, so that loading never holds the
    // whole file besides what it is converted into.
    explicit ModelFileParser(std::span<const uint8_t> file, platform::FileView* view = nullptr)
        : file_(file), reader_(file), view_(view) {}

    std::unique_ptr<ModelSet> parse() {
        // Checked before any header byte is indexed, because the memcmp calls read bytes 2..13
        // directly.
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

        // Created before the passes because they fill its vectors directly; if a pass throws, the
        // partly filled set is freed along with the parser.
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
    // Gives back what a pass has read from `from` up to the reader's
    // position once that is a good stretch (or `finished`).
    void releaseRead(size_t& from, bool finished = false) {
        // Pages are given back in stretches of at least 256 KiB rather than per record; a call
        // with finished set gives back whatever remains.
        constexpr size_t kStep = 256 * 1024;
        const size_t at = reader_.position();
        // Nothing is released without a mapping, or when the reader has not moved past from.
        if (!view_ || at <= from || (!finished && at - from < kStep)) return;
        view_->release(from, at - from);
        from = at;
    }
    // The failure flag is tested before finiteness, so a read past the end reports the caller's
    // reason and not a bad number.
    float finite(float value, const char* what) {
        check(!reader_.failed(), what);
        check(std::isfinite(value), "a value that is not a finite number");
        return value;
    }
    void section(uint32_t position, const char (&tag)[5], const char* missing) {
        reader_.seek(position);
        check(reader_.expect(tag), missing);
    }

    // "mxcm": every value is checked now, but only converted (by
    // keepGaussians) once "stts" has told which Gaussians are used, so that
    // the file's floats are never held a second time.
    void readGaussians(uint32_t position) {
        section(position, "mxcm", "no \"mxcm\" section");
        const uint32_t count = reader_.u32();
        const int dimension = reader_.u8();
        reader_.skip(3);
        check(!reader_.failed(), "\"mxcm\" head cut short");
        check(dimension >= 1 && dimension <= modelfile::kMaxDimension, "dimension outside 1..39");
        // Bytes per record: 8 for the unused field and weight (tied only), 4 for the identifier, 8
        // per dimension; e.g. tied with D = 39 gives 8 + 4 + 312 = 324.
        recordSize_ = (tied_ ? 8 : 0) + 4 + 8ull * dimension;
        // The whole count is checked against the bytes left before the loop, so a huge count in a
        // short file fails here.
        check(reader_.has(count, recordSize_), "more Gaussians than the file holds");
        check(!tied_ || count > 0, "tied Gaussians without Gaussians");
        dimension_ = dimension;
        gaussianCount_ = count;
        firstGaussian_ = reader_.position();
        size_t released = firstGaussian_;
        for (uint32_t g = 0; g < count; ++g) {
            releaseRead(released);
            if (tied_) {
                reader_.skip(4);
                finite(reader_.f32(), "Gaussian cut short");
            }
            const uint32_t id = reader_.u32();
            for (int k = 0; k < 2 * dimension; ++k) finite(reader_.f32(), "Gaussian cut short");
            // Mixture files map each identifier to its record number for the "stts" lookups; tied
            // files never look identifiers up.
            if (!tied_) check(idToRaw_.emplace(id, g).second, "two Gaussians with one identifier");
        }
        releaseRead(released, true);
    }

    void readStates(uint32_t position) {
        section(position, "stts", "no \"stts\" section");
        const int count = reader_.u16();
        check(!reader_.failed(), "\"stts\" head cut short");
        // stay_ and leave_ are sized by the file's count and zero-filled, so states that no unit
        // names keep costs of 0.
        stateCount_ = count;
        allocate(set_->stay_, count, "Not enough memory. (Function CreateArray<T *&ptr, ...>)");
        allocate(set_->leave_, count, "Not enough memory. (Function CreateArray<T *&ptr, ...>)");
        if (tied_) readTiedStates(count);
        else readMixtureStates(count);
    }

    // States may come in any order, so components are first gathered per state index and then
    // flattened into components_ in index order.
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
            // With count records whose indices are distinct and below count, every state index
            // appears exactly once.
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
                // Converting to an internal index here means that only Gaussians some component
                // uses are kept later.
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
        // firstComponent_ has count + 1 entries, so state s owns [first[s], first[s+1]); e.g.
        // states with 2, 0 and 3 components give 0, 2, 2, 5.
        for (int s = 0; s < count; ++s) {
            set_->firstComponent_[s] = static_cast<uint32_t>(set_->components_.size());
            set_->components_.insert(set_->components_.end(), perState[s].begin(), perState[s].end());
        }
        set_->firstComponent_[count] = static_cast<uint32_t>(set_->components_.size());
    }

    // Gaussians are numbered in the order the components first use them.
    int32_t internalIndex(uint32_t raw) {
        // The first use of a raw record takes the next number and is appended to usedRaw_; e.g.
        // raw 7, 3, 7 gives 0, 1, 0 and usedRaw_ {7, 3}.
        auto [it, added] = rawToInternal_.emplace(raw, static_cast<int32_t>(usedRaw_.size()));
        if (added) usedRaw_.push_back(raw);
        return it->second;
    }

    void readTiedStates(int count) {
        // One row per state: 2 unused bytes plus an f32 per Gaussian; e.g. 256 Gaussians make 1026
        // bytes.
        const uint64_t rowBytes = 2 + 4ull * gaussianCount_;
        check(reader_.has(count, rowBytes), "more state weights than the file holds");
        // State-major, matching the index state * gaussianCount_ + gaussian that
        // ModelSet::tiedStateCost uses.
        allocate(set_->tiedCosts_, static_cast<size_t>(count) * gaussianCount_, "Error in new for vector_B");
        size_t released = reader_.position();
        for (int s = 0; s < count; ++s) {
            releaseRead(released);
            reader_.skip(2);
            for (uint32_t g = 0; g < gaussianCount_; ++g)
                set_->tiedCosts_[static_cast<size_t>(s) * gaussianCount_ + g] =
                    tiedStateCost(finite(reader_.f32(), "state weights cut short"));
        }
        releaseRead(released, true);
        // Tied files keep every Gaussian in file order, so internal index equals raw index.
        for (uint32_t g = 0; g < gaussianCount_; ++g) usedRaw_.push_back(g);
    }

    void readUnits(uint32_t position) {
        section(position, "alph", "no \"alph\" section");
        const int records = reader_.u16();
        const int codes = reader_.u16();
        check(!reader_.failed(), "\"alph\" head cut short");
        // codes + 1 entries cover unit codes 0..codes inclusive.
        check(reader_.has(codes + 1, 2), "unit table cut short");
        const char* tableMemory = "Not enough memory. (Function CreateArray<T *&ptr, ...>)";
        allocate(set_->unitTable_, static_cast<size_t>(codes) + 1, tableMemory);
        for (int c = 0; c <= codes; ++c) {
            const uint16_t entry = reader_.u16();
            // ModelSet::unit indexes units_ with these entries without a range test, so each entry
            // other than 0xFFFF must be a record index below records.
            check(entry == modelfile::kNoModel || entry < records, "a unit table entry past the records");
            set_->unitTable_[c] = entry;
        }
        check(reader_.has(records, modelfile::kUnitRecordSize), "unit records cut short");
        allocate(set_->units_, records, tableMemory);
        // All 21 bytes are read before valid is looked at, so a skipped record still advances the
        // reader.
        for (int r = 0; r < records; ++r) {
            const uint16_t valid = reader_.u16();
            const int states = reader_.u8();
            uint16_t index[3];
            float x[3];
            for (uint16_t& i : index) i = reader_.u16();
            for (float& v : x) v = reader_.f32();
            check(!reader_.failed(), "unit record cut short");
            // Such a record keeps stateCount 0, which ModelSet::unit reports as no model.
            if (valid == 0) continue;  // no model
            check(states >= 1 && states <= modelfile::kMaxStatesPerUnit, "a unit with no or more than 3 states");
            ModelSet::Unit& unit = set_->units_[r];
            unit.stateCount = static_cast<uint8_t>(states);
            // Only the first `states` indices and values are checked and used; the rest of the
            // record is ignored.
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

    // Converts the Gaussians kept (tied: all; mixtures: the used ones)
    // straight from the file image.
    void keepGaussians() {
        // kept is the number of Gaussians used (mixtures) or all of them (tied); slots past d stay
        // zero from allocate.
        const size_t kept = usedRaw_.size();
        const int d = dimension_;
        set_->dimension_ = d;
        set_->gaussianCount_ = static_cast<int>(kept);
        allocate(set_->means_, kept * kScoredDimension, "Error in new for pMean");
        allocate(set_->scales_, kept * kScoredDimension, "Error in new for pDispersion");
        allocate(set_->gaussianWeights_, tied_ ? kept : 0, "Error in new for pWeight");
        size_t released = firstGaussian_;
        for (size_t g = 0; g < kept; ++g) {
            reader_.seek(firstGaussian_ + usedRaw_[g] * recordSize_);
            // Gaussians are stored in the order states use them (a file
            // laid out otherwise only reads some pages twice).
            if (reader_.position() < released) released = reader_.position();
            releaseRead(released);
            if (tied_) {
                reader_.skip(4);
                set_->gaussianWeights_[g] = tiedGaussianWeight(reader_.f32());
            }
            reader_.skip(4);  // the identifier
            for (int k = 0; k < d; ++k) {
                set_->means_[g * kScoredDimension + k] = fixedMean(reader_.f32());
                set_->scales_[g * kScoredDimension + k] = scaleFactor(reader_.f32());
            }
        }
        // readGaussians already bounds-checked every record and rejected non-finite values, so the
        // conversions in the loop need no checks of their own.
        check(!reader_.failed(), "Gaussian cut short");
        releaseRead(released, true);
        // Per dimension, a frame value x keeps every (mean - x) in 16 bits when highest - 32767 <=
        // x <= lowest + 32768; e.g. means -100..200 give -32567..32668. Padded slots have means of
        // 0, and with no Gaussians the limits span the whole 16-bit range.
        std::array<int32_t, kScoredDimension> lowest, highest;
        lowest.fill(INT16_MAX);
        highest.fill(INT16_MIN);
        for (size_t i = 0; i < set_->means_.size(); ++i) {
            const size_t k = i % kScoredDimension;
            lowest[k] = std::min<int32_t>(lowest[k], set_->means_[i]);
            highest[k] = std::max<int32_t>(highest[k], set_->means_[i]);
        }
        for (int k = 0; k < kScoredDimension; ++k) {
            set_->fitLow_[k] = static_cast<int16_t>(std::max(INT16_MIN, highest[k] - INT16_MAX));
            set_->fitHigh_[k] = static_cast<int16_t>(std::min(INT16_MAX, lowest[k] - INT16_MIN));
        }
        // True when there are no scales at all, since all_of over an empty range is true.
        set_->scalesNarrow_ = std::all_of(set_->scales_.begin(), set_->scales_.end(),
                                          [](int16_t s) { return s >= 0 && s <= kNarrowScaleLimit; });
    }

    std::span<const uint8_t> file_;
    ByteReader reader_;
    platform::FileView* view_;
    uint8_t format_ = 0;
    bool tied_ = false;
    int dimension_ = 0;
    uint32_t gaussianCount_ = 0;
    int stateCount_ = 0;
    size_t firstGaussian_ = 0;  // position of the first Gaussian record
    uint64_t recordSize_ = 0;
    std::unordered_map<uint32_t, uint32_t> idToRaw_;
    std::unordered_map<uint32_t, int32_t> rawToInternal_;
    std::vector<uint32_t> usedRaw_;
    std::unique_ptr<ModelSet> set_;
};

// Parses an image in memory; with no mapping, nothing is released.
std::unique_ptr<ModelSet> ModelSet::parse(std::span<const uint8_t> file, std::string* reason) {
    try {
        return ModelFileParser(file).parse();
    } catch (const Damaged& damaged) {
        if (reason) *reason = damaged.reason;
        return nullptr;
    }
}

std::unique_ptr<ModelSet> ModelSet::tryLoad(const std::filesystem::path& path, std::string* reason) {
    // Read through a mapping of the file: its pages go when the set is made.
    int error = 0;
    auto file = platform::FileView::open(path, &error);
    if (!file) {
        // Memory exhaustion is fatal here as in allocate; any other open error becomes the reason.
        if (error == ENOMEM) fatalReport("Not enough memory. (Function CreateArray<T *&ptr, ...>)");
        if (reason) *reason = "cannot open " + path.string() + ": " + std::strerror(error);
        return nullptr;
    }
    try {
        return ModelFileParser(file->bytes(), file.get()).parse();
    } catch (const Damaged& damaged) {
        if (reason) *reason = damaged.reason;
        return nullptr;
    }
}

// Any failure of tryLoad, including a missing file, ends in the damaged-models fatal report.
std::unique_ptr<ModelSet> ModelSet::load(const std::filesystem::path& path) {
    auto set = tryLoad(path, nullptr);
    if (!set) fatalReport("%s", kModelsDamagedMessage);
    return set;
}

bool ModelSet::tiedGaussians() const { return modelfile::scoresTied(format_); }

// Null for codes past the table, for 0xFFFF entries and for records whose valid field was 0.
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
    // Empty in tied files, where firstComponent_ is never allocated.
    if (firstComponent_.empty()) return {};
    return {components_.data() + firstComponent_[state], components_.data() + firstComponent_[state + 1]};
}

void ModelSet::prepareFrame(const int16_t* frame, ScoringFrame& out) const {
    std::copy(frame, frame + dimension_, out.values);
    // Padded slots have a value, mean and scale of 0, so they add nothing to a sum. They always
    // lie within fitLow_..fitHigh_, since those bounds always include 0, so only real values can
    // clear narrow.
    std::fill(out.values + dimension_, out.values + kScoredDimension, int16_t{0});
    out.narrow = scalesNarrow_;
    for (int k = 0; k < kScoredDimension; ++k) out.narrow &= out.values[k] >= fitLow_[k] && out.values[k] <= fitHigh_[k];
}

int32_t ModelSet::mixtureStateCost(int state, const ScoringFrame& frame) const {
    const auto list = components(state);
    // A state without components costs the cap; otherwise the kernel's result is limited to
    // 0..kStateCostCap.
    if (list.empty()) return kStateCostCap;
    const int64_t best = kernels_->bestHalved(list.data(), list.size(), means_.data(), scales_.data(), frame.values,
                                              frame.narrow);
    return static_cast<int32_t>(std::clamp<int64_t>(best, 0, kStateCostCap));
}

int32_t ModelSet::mixtureStateCost(int state, const int16_t* frame) const {
    ScoringFrame prepared;
    prepareFrame(frame, prepared);
    return mixtureStateCost(state, prepared);
}

int ModelSet::chooseGaussian(const ScoringFrame& frame) const {
    int best = 0;
    // Only a strictly lower cost replaces best, so ties keep the lower index; with no Gaussians
    // the result is 0.
    int64_t bestCost = INT64_MAX;
    const auto whole = kernels_->whole;
    for (int g = 0; g < gaussianCount_; ++g) {
        const int64_t w = gaussianWeights_[g];
        if (w > bestCost) continue;  // its distance cannot make up for it
        const int64_t cost = w + whole(mean(g), scale(g), frame.values);
        if (cost < bestCost) {
            bestCost = cost;
            best = g;
        }
    }
    return best;
}

int ModelSet::chooseGaussian(const int16_t* frame) const {
    ScoringFrame prepared;
    prepareFrame(frame, prepared);
    return chooseGaussian(prepared);
}

int32_t ModelSet::stateCost(int state, const int16_t* frame) const {
    // The tied path chooses a Gaussian on every call; to score many states for one frame, call
    // chooseGaussian once and then tiedStateCost for each state.
    if (tiedGaussians()) return tiedStateCost(state, chooseGaussian(frame));
    return mixtureStateCost(state, frame);
}

}  // namespace lexaro::engine
