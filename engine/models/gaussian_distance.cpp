#include "engine/models/gaussian_distance.h"

#include <algorithm>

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

#ifdef LEXARO_HAVE_AVX2_KERNELS

// Eight dimensions at a time: the products s (m - x) need 32 bits (m - x
// spans 17 bits), so the values are widened first.
template <bool kHalve>
__attribute__((target("avx2"))) uint32_t avx2Sum(const int16_t* mean, const int16_t* scale, const int16_t* frame) {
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
    __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(sum));
}

#endif

}  // namespace

const DistanceKernels& plainDistanceKernels() {
    static const DistanceKernels kernels{plainHalved, plainWhole};
    return kernels;
}

const DistanceKernels& distanceKernels() {
#ifdef LEXARO_HAVE_AVX2_KERNELS
    static const DistanceKernels avx2{avx2Sum<true>, avx2Sum<false>};
    if (__builtin_cpu_supports("avx2")) return avx2;
#endif
    return plainDistanceKernels();
}

}  // namespace lexaro::engine
