#pragma once
// Synthetic test sounds at 16000 Hz.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace lexaro::engine::test {

inline std::vector<int16_t> tone(int samples, double hz, double amplitude) {
    std::vector<int16_t> s(samples);
    for (int n = 0; n < samples; ++n)
        s[n] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * n / 16000)));
    return s;
}

// A sweep from `fromHz` to `toHz`.
inline std::vector<int16_t> chirp(int samples, double fromHz, double toHz, double amplitude) {
    std::vector<int16_t> s(samples);
    double phase = 0;
    for (int n = 0; n < samples; ++n) {
        double hz = fromHz + (toHz - fromHz) * n / samples;
        phase += 2 * std::numbers::pi * hz / 16000;
        s[n] = static_cast<int16_t>(std::lround(amplitude * std::sin(phase)));
    }
    return s;
}

// Low white noise of the given amplitude (0 for digital silence).
inline std::vector<int16_t> silence(int samples, int noiseAmplitude = 0, unsigned seed = 7) {
    std::vector<int16_t> s(samples, 0);
    if (noiseAmplitude == 0) return s;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> d(-noiseAmplitude, noiseAmplitude);
    for (int16_t& v : s) v = static_cast<int16_t>(d(random));
    return s;
}

// Noise through a resonance that moves from low to high frequencies: a
// broadband, speech-like spectrum that changes over time.
inline std::vector<int16_t> colouredNoise(int samples, double amplitude, unsigned seed = 11) {
    std::mt19937 random(seed);
    std::normal_distribution<double> d(0, 1);
    std::vector<int16_t> s(samples);
    double y1 = 0, y2 = 0;
    for (int n = 0; n < samples; ++n) {
        double hz = 300 + 2700.0 * n / samples;
        double r = 0.97, w = 2 * std::numbers::pi * hz / 16000;
        double y = d(random) + 2 * r * std::cos(w) * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        s[n] = static_cast<int16_t>(std::clamp(y * amplitude / 12, -32767.0, 32767.0));
    }
    return s;
}

inline std::vector<int16_t> concat(std::initializer_list<std::vector<int16_t>> parts) {
    std::vector<int16_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline std::vector<int16_t> withSilence(const std::vector<int16_t>& sound, int before, int after, int noise = 0) {
    return concat({silence(before, noise, 1), sound, silence(after, noise, 2)});
}

// Sound "words" that need no speech tools: "rise" and "fall" sweep up and
// down between 400 and 3000 Hz, "wobble" jumps between 600 and 2200 Hz
// every 0.1 s; `shift` scales the frequencies.
inline std::vector<int16_t> sweepWord(const std::string& name, int samples, double amplitude, double shift) {
    if (name == "rise") return chirp(samples, 400 * shift, 3000 * shift, amplitude);
    if (name == "fall") return chirp(samples, 3000 * shift, 400 * shift, amplitude);
    std::vector<int16_t> s;
    for (int part = 0; static_cast<int>(s.size()) < samples; ++part) {
        auto t = tone(1600, (part % 2 ? 2200 : 600) * shift, amplitude);
        s.insert(s.end(), t.begin(), t.end());
    }
    s.resize(samples);
    return s;
}

// A sweep word with low noise around it, as a recording would have it.
inline std::vector<int16_t> sweepUtterance(const std::string& name, int samples, double amplitude, double shift) {
    return withSilence(sweepWord(name, samples, amplitude, shift), 6000, 6000, 20);
}

}  // namespace lexaro::engine::test
