#include "engine/models/gaussian_distance.h"

#include <algorithm>
#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LEXARO_HAVE_AVX2_KERNELS 1
#endif

namespace lexaro::engine {

namespace {

inline int32_t term(const int16_t* mean, const int16_t* scale, const int16_t* frame, int k) {
    const int32_t t = (int32_t{scale[k]} * (int32_t{mean[k]} - frame[k])) >> 12;
    return std::clamp(t, -kDistanceTermLimit, kDistanceTermLimit);
}

uint32_t plainHalved(const int16_t* mean, const int16_t* scale, const int16_t* frame) {
    uint32_t sum = 0;
    for (int k = 0; k < kScoredDimension; ++k) {
        const int32_t t = term(mean, scale, frame, k);
        sum += static_cast<uint32_t>(t * t) >> 1;
    }
    return sum;
}

uint32_t plainWhole(const int16_t* mean, const int16_t* scale, const int16_t* frame) {
    uint32_t sum = 0;
    for (int k = 0; k < kScoredDimension; ++k) {
        const int32_t t = term(mean, scale, frame, k);
        sum += static_cast<uint32_t>(t * t);
    }
    return sum;
}

int64_t plainBestHalved(const MixtureComponent* components, size_t count, const int16_t* means,
                        const int16_t* scales, const int16_t* frame, bool) {
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(components[i].gaussian) * kScoredDimension;
        best = std::min(best, int64_t{components[i].constant} + plainHalved(means + at, scales + at, frame));
    }
    return best;
}

#ifdef LEXARO_HAVE_AVX2_KERNELS

__attribute__((target("avx2"))) inline uint32_t avx2HorizontalSum(__m256i acc) {
    __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(sum));
}

// Eight dimensions at a time in 32-bit lanes: exact for any input, the
// fallback of the 16-bit kernel below.
template <bool kHalve>
__attribute__((target("avx2"))) uint32_t avx2Sum32(const int16_t* mean, const int16_t* scale, const int16_t* frame) {
    static_assert(kScoredDimension % 8 == 0);
    const __m256i high = _mm256_set1_epi32(kDistanceTermLimit);
    const __m256i low = _mm256_set1_epi32(-kDistanceTermLimit);
    __m256i acc = _mm256_setzero_si256();
    for (int k = 0; k < kScoredDimension; k += 8) {
        const __m256i m = _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mean + k)));
        const __m256i s = _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(scale + k)));
        const __m256i x = _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + k)));
        __m256i t = _mm256_srai_epi32(_mm256_mullo_epi32(s, _mm256_sub_epi32(m, x)), 12);
        t = _mm256_min_epi32(_mm256_max_epi32(t, low), high);
        __m256i square = _mm256_mullo_epi32(t, t);
        if constexpr (kHalve) square = _mm256_srli_epi32(square, 1);
        acc = _mm256_add_epi32(acc, square);
    }
    return avx2HorizontalSum(acc);
}

// Sixteen dimensions at a time in 16-bit lanes, twice the width and without
// the slow 32-bit multiplies:
// - (s d) >> 12 is the product's high half times 16 plus the top four bits
//   of its low half; a high half outside -129..128 already puts the term
//   past the limit, so it is held there before the shift. With scales in
//   0..4095 the high half stays within -2048..2047 and needs no holding.
// - t^2 >> 1 summed is (sum of t^2 - number of odd t) / 2, so the squares
//   add in pairs (madd) and the odd terms are counted beside them.
// - d = m - x needs 17 bits when m and x lie far apart on opposite sides.
//   Unless the caller knows the values are narrow, the lanes where d does
//   not fit are flagged and that Gaussian is redone in 32 bits.
// The results are the plain loop's, bit for bit.
// kScoredDimension (40) is two whole chunks and a last one that overlaps
// the second by eight slots; its repeated lanes are masked off.
struct Avx2Chunks16 {
    static constexpr int kCount = (kScoredDimension + 15) / 16;
    static constexpr int kLastAt = kScoredDimension - 16;
    static_assert(kScoredDimension % 8 == 0 && kScoredDimension >= 16);

    // The last chunk's lanes that the one before it already holds are 0.
    static constexpr std::array<int16_t, 16> kLastKeep = [] {
        std::array<int16_t, 16> keep{};
        for (int k = 0; k < 16; ++k) keep[k] = k < kCount * 16 - kScoredDimension ? 0 : -1;
        return keep;
    }();

    __m256i x[kCount];

    __attribute__((target("avx2"))) explicit Avx2Chunks16(const int16_t* frame) {
        for (int c = 0; c < kCount; ++c) x[c] = load(frame + offset(c));
    }

    static constexpr int offset(int chunk) { return chunk + 1 < kCount ? 16 * chunk : kLastAt; }

    __attribute__((target("avx2"))) static __m256i load(const int16_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }

    // Sum of t^2 and, if asked, minus the odd terms, in eight 32-bit lanes.
    // Unchecked, the values must be narrow; checked, false when some d did
    // not fit 16 bits.
    template <bool kHalve, bool kChecked>
    __attribute__((target("avx2"))) bool sums(const int16_t* mean, const int16_t* scale, __m256i& out) const {
        const __m256i highLimit = _mm256_set1_epi16(128), lowLimit = _mm256_set1_epi16(-129);
        const __m256i termHigh = _mm256_set1_epi16(static_cast<int16_t>(kDistanceTermLimit));
        const __m256i termLow = _mm256_set1_epi16(static_cast<int16_t>(-kDistanceTermLimit));
        const __m256i one = _mm256_set1_epi16(1);
        __m256i squares = _mm256_setzero_si256(), odd = _mm256_setzero_si256(), overflow = _mm256_setzero_si256();
        for (int c = 0; c < kCount; ++c) {
            const __m256i m = load(mean + offset(c)), s = load(scale + offset(c));
            const __m256i d = kChecked ? _mm256_subs_epi16(m, x[c]) : _mm256_sub_epi16(m, x[c]);
            if constexpr (kChecked) overflow = _mm256_or_si256(overflow, _mm256_xor_si256(d, _mm256_sub_epi16(m, x[c])));
            __m256i high = _mm256_mulhi_epi16(s, d);
            if constexpr (kChecked) high = _mm256_min_epi16(_mm256_max_epi16(high, lowLimit), highLimit);
            __m256i t = _mm256_add_epi16(_mm256_slli_epi16(high, 4), _mm256_srli_epi16(_mm256_mullo_epi16(s, d), 12));
            t = _mm256_min_epi16(_mm256_max_epi16(t, termLow), termHigh);
            if (c + 1 == kCount && kCount * 16 != kScoredDimension) t = _mm256_and_si256(t, load(kLastKeep.data()));
            squares = _mm256_add_epi32(squares, _mm256_madd_epi16(t, t));
            if constexpr (kHalve) odd = _mm256_add_epi16(odd, _mm256_and_si256(t, one));
        }
        if constexpr (kHalve) squares = _mm256_sub_epi32(squares, _mm256_madd_epi16(odd, one));
        out = squares;
        return !kChecked || _mm256_testz_si256(overflow, overflow);
    }

    // One Gaussian's sum (halved or whole), exact whatever the values.
    template <bool kHalve>
    __attribute__((target("avx2"))) uint32_t sum(const int16_t* mean, const int16_t* scale,
                                                 const int16_t* frame) const {
        __m256i lanes;
        if (!sums<kHalve, true>(mean, scale, lanes)) return avx2Sum32<kHalve>(mean, scale, frame);
        const uint32_t total = avx2HorizontalSum(lanes);
        return kHalve ? total >> 1 : total;
    }
};

template <bool kHalve>
__attribute__((target("avx2"))) uint32_t avx2Sum(const int16_t* mean, const int16_t* scale, const int16_t* frame) {
    return Avx2Chunks16(frame).sum<kHalve>(mean, scale, frame);
}

// With narrow values the components go four at a time, their sums reduced
// together and compared in one vector (sums and constants stay far inside
// 32 bits).
__attribute__((target("avx2"))) int64_t avx2BestHalved(const MixtureComponent* components, size_t count,
                                                       const int16_t* means, const int16_t* scales,
                                                       const int16_t* frame, bool narrow) {
    const Avx2Chunks16 chunks(frame);
    auto at = [&](size_t i) { return static_cast<size_t>(components[i].gaussian) * kScoredDimension; };
    int64_t best = INT64_MAX;
    size_t i = 0;
    if (narrow && count >= 4) {
        __m128i bestFour = _mm_set1_epi32(INT32_MAX);
        for (; i + 4 <= count; i += 4) {
            __m256i lanes[4];
            for (size_t j = 0; j < 4; ++j) chunks.sums<true, false>(means + at(i + j), scales + at(i + j), lanes[j]);
            const __m256i quarters =
                _mm256_hadd_epi32(_mm256_hadd_epi32(lanes[0], lanes[1]), _mm256_hadd_epi32(lanes[2], lanes[3]));
            const __m128i four =
                _mm_add_epi32(_mm256_castsi256_si128(quarters), _mm256_extracti128_si256(quarters, 1));
            const __m128i constants = _mm_setr_epi32(components[i].constant, components[i + 1].constant,
                                                     components[i + 2].constant, components[i + 3].constant);
            bestFour = _mm_min_epi32(bestFour, _mm_add_epi32(_mm_srli_epi32(four, 1), constants));
        }
        bestFour = _mm_min_epi32(bestFour, _mm_shuffle_epi32(bestFour, _MM_SHUFFLE(1, 0, 3, 2)));
        bestFour = _mm_min_epi32(bestFour, _mm_shuffle_epi32(bestFour, _MM_SHUFFLE(2, 3, 0, 1)));
        best = _mm_cvtsi128_si32(bestFour);
    }
    for (; i < count; ++i)
        best = std::min(best,
                        int64_t{components[i].constant} + chunks.sum<true>(means + at(i), scales + at(i), frame));
    return best;
}

#endif

}  // namespace

const DistanceKernels& plainDistanceKernels() {
    static const DistanceKernels kernels{plainHalved, plainWhole, plainBestHalved};
    return kernels;
}

const DistanceKernels& distanceKernels() {
#ifdef LEXARO_HAVE_AVX2_KERNELS
    static const DistanceKernels avx2{avx2Sum<true>, avx2Sum<false>, avx2BestHalved};
    if (__builtin_cpu_supports("avx2")) return avx2;
#endif
    return plainDistanceKernels();
}

}  // namespace lexaro::engine
