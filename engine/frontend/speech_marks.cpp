#include "engine/frontend/speech_marks.h"

#include <algorithm>
#include <array>
#include <functional>

namespace lexaro::engine {

int64_t utteranceLevel(const int16_t* samples, int count) {
    std::array<int64_t, 4> largest{};  // kept in descending order
    int blocks = 0;
    for (int start = 0; start + 256 <= count; start += 256, ++blocks) {
        int64_t energy = 0;
        for (int n = start; n < start + 256; ++n) {
            int64_t x = samples[n];
            energy += (2 * x * x) >> 8;
        }
        if (energy > largest[3]) {
            largest[3] = energy;
            std::sort(largest.begin(), largest.end(), std::greater<>());
        }
    }
    int used = std::min(blocks, 4);
    if (used == 0) return 0;
    int64_t sum = 0;
    for (int i = 0; i < used; ++i) sum += largest[i];
    return sum / used;
}

void smoothTrack(std::vector<int32_t>& v) {
    const size_t n = v.size();
    if (n < 2) return;
    for (size_t t = 0; t + 1 < n; ++t)
        v[t] = static_cast<int32_t>((int64_t{v[t]} + v[t + 1]) >> 1);
    for (size_t t = n - 1; t > 0; --t)
        v[t] = static_cast<int32_t>((int64_t{v[t]} + v[t - 1]) >> 1);
}

void markSpeech(const std::vector<int32_t>& energy, const std::vector<int32_t>& crossingRate,
                int64_t level, std::vector<uint8_t>& marks, std::vector<uint8_t>& scratch) {
    const int n = static_cast<int>(energy.size());
    const int64_t threshold = level * 8 / 100;  // 0.08 of the level
    std::vector<uint8_t>& raw = scratch;
    raw.resize(n);
    for (int t = 0; t < n; ++t)
        raw[t] = (energy[t] > threshold / 64 || crossingRate[t] > kSpeechCrossingRate) ? 1 : 0;

    // Single speech frames among quiet ones are clicks, not speech.
    std::vector<uint8_t>& cleaned = marks;
    cleaned.assign(raw.begin(), raw.end());
    if (n >= 2) {
        for (int t = 0; t < n; ++t) {
            if (!raw[t]) continue;
            bool quietBefore = t == 0 || !raw[t - 1];
            bool quietAfter = t == n - 1 || !raw[t + 1];
            if (quietBefore && quietAfter) cleaned[t] = 0;
        }
    }

    // Grow each stretch of speech; growth is decided on the cleaned marks
    // (kept in `raw` from here on) so that it never chains.
    raw.assign(cleaned.begin(), cleaned.end());
    for (int t = 0; t < n; ++t) {
        if (!raw[t]) continue;
        if (t == 0 || !raw[t - 1]) {  // start of speech: grow backwards
            for (int k = t - 1; k >= 0 && k >= t - kMaxSpeechExtension; --k) {
                if (raw[k] || energy[k] >= energy[k + 1]) break;
                marks[k] = 1;
            }
        }
        if (t == n - 1 || !raw[t + 1]) {  // end of speech: grow forwards
            for (int k = t + 1; k < n && k <= t + kMaxSpeechExtension; ++k) {
                if (raw[k] || energy[k] >= energy[k - 1]) break;
                marks[k] = 1;
            }
        }
    }
}

}  // namespace lexaro::engine
