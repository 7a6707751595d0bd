/*
 * Synthesises test speech with the espeak-ng and sox command-line tools, and scores decoded speech
 * against an original. compareSpeech cuts both signals into half-overlapping Hann-windowed frames,
 * turns each frame's FFT into 20 mel-spaced log band energies, and measures their distance over a
 * range of lags. segmentalSnrDb compares waveforms directly, 160 samples at a time. The band
 * tables, the file-name counter and the standard phrase are static, each built once per process.
 */
#include "tests/sound/speech_sample.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "engine/sound/wav_file.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {

namespace {

namespace fs = std::filesystem;

// At 8 kHz a 256-sample frame spans 32 ms, and the 128-sample hop makes consecutive frames overlap
// by half.
constexpr int kFrame = 256;
constexpr int kHop = 128;
constexpr int kBands = 20;
constexpr double kLowHz = 150;
constexpr double kHighHz = 3800;
// Frames quieter than this below the loudest are pauses, left out.
constexpr double kSpeechRangeDb = 35;

using BandFrames = std::vector<std::array<double, kBands>>;

double toMel(double hz) { return 2595 * std::log10(1 + hz / 700); }

// In-place radix-2 FFT of kFrame points.
void fft(std::array<std::complex<double>, kFrame>& x) {
    // Bit-reversal reordering: j carries the bit-reversed value of i, with the carry moving down
    // from the top bit. This only works because kFrame is a power of two.
    for (int i = 1, j = 0; i < kFrame; ++i) {
        int bit = kFrame >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Butterfly passes double the span each time, 2, 4 up to 256, using twiddle factors
    // e^(-2πik/len).
    for (int len = 2; len <= kFrame; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / len);
        for (int i = 0; i < kFrame; i += len) {
            std::complex<double> w(1);
            for (int k = 0; k < len / 2; ++k, w *= step) {
                auto u = x[i + k], v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
            }
        }
    }
}

// Log band energies (dB) of each frame.
BandFrames bandEnergies(const std::vector<int16_t>& s, size_t start) {
    // FFT bin k sits at k·31.25 Hz. Bin 4 (125 Hz) is below 150 Hz and bins 122 and up (3812.5 Hz
    // and higher) reach past 3800 Hz, so both get -1 and are ignored. Bin 5 (156.25 Hz) maps to
    // band 0.
    static const auto tables = [] {
        struct Tables {
            std::array<double, kFrame> window;
            std::array<int, kFrame / 2> band;
        } t;
        for (int n = 0; n < kFrame; ++n) t.window[n] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / (kFrame - 1));
        for (int k = 0; k < kFrame / 2; ++k) {
            double hz = k * 8000.0 / kFrame;
            double m = (toMel(hz) - toMel(kLowHz)) / (toMel(kHighHz) - toMel(kLowHz)) * kBands;
            t.band[k] = (hz < kLowHz || hz >= kHighHz) ? -1 : std::min(kBands - 1, int(m));
        }
        return t;
    }();
    BandFrames out;
    std::array<std::complex<double>, kFrame> x;
    // Only whole frames are taken, so a signal shorter than start + 256 samples yields no frames
    // at all.
    for (size_t at = start; at + kFrame <= s.size(); at += kHop) {
        for (int n = 0; n < kFrame; ++n) x[n] = s[at + n] * tables.window[n];
        fft(x);
        std::array<double, kBands> e;
        // The small floor keeps the log finite for an empty or silent band, giving -30 dB.
        e.fill(1e-3);
        for (int k = 1; k < kFrame / 2; ++k)
            if (tables.band[k] >= 0) e[tables.band[k]] += std::norm(x[k]);
        for (double& v : e) v = 10 * std::log10(v);
        out.push_back(e);
    }
    return out;
}

// Converts the band powers back to linear, sums them, and returns the total in dB.
double frameLoudness(const std::array<double, kBands>& e) {
    double sum = 0;
    for (double v : e) sum += std::pow(10, v / 10);
    return 10 * std::log10(sum);
}

// Pearson correlation over a's length, so b must be at least as long as a. It returns 0 when
// either sequence is constant.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
    ma /= double(a.size());
    mb /= double(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// True only when the shell command exits with status zero.
bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

}  // namespace

std::vector<int16_t> spokenPhrase(const std::string& text, int sampleRate) {
    // The process id together with a per-call serial keeps file names distinct across calls and
    // across test processes running in parallel.
    static int serial = 0;
    fs::path dir = testDeviceRoot().empty() ? fs::temp_directory_path() : testDeviceRoot();
    std::string tag = std::to_string(::getpid()) + "-" + std::to_string(serial++);
    fs::path raw = dir / ("phrase-" + tag + "-raw.wav");
    fs::path wav = dir / ("phrase-" + tag + ".wav");
    bool made = run("espeak-ng -v en -s 150 -w '" + raw.string() + "' \"" + text + "\"") &&
                run("sox -q '" + raw.string() + "' -r " + std::to_string(sampleRate) + " -b 16 -c 1 '" + wav.string() +
                    "'");
    std::string error;
    auto sound = made ? sound::readWav(wav, &error) : std::nullopt;
    std::error_code ec;
    // Both files are removed whatever happened. The error_code form means a file that was never
    // created does not throw.
    fs::remove(raw, ec);
    fs::remove(wav, ec);
    // A synthesis failure is recorded as a test failure and an empty vector is returned, so the
    // caller keeps running.
    if (!sound) {
        ADD_FAILURE() << "cannot synthesise a phrase with espeak-ng and sox " << error;
        return {};
    }
    return std::move(sound->samples);
}

const std::vector<int16_t>& standardPhrase8k() {
    static const std::vector<int16_t> phrase =
        spokenPhrase("Where is the railway station? I would like a ticket to the city centre, please.", 8000);
    return phrase;
}

SpeechMatch compareSpeech(const std::vector<int16_t>& original, const std::vector<int16_t>& decoded, int maxLag) {
    const BandFrames a = bandEnergies(original, 0);
    double loudest = -1e9;
    for (const auto& e : a) loudest = std::max(loudest, *std::max_element(e.begin(), e.end()));
    SpeechMatch best;
    best.spectralDistanceDb = 1e9;
    // The decoded signal is analysed starting lag samples in, in steps of 40, to absorb codec
    // delay. The lag with the smallest distance wins, and its correlation and lag are reported
    // with it.
    for (int lag = 0; lag <= maxLag; lag += 40) {
        const BandFrames b = bandEnergies(decoded, size_t(lag));
        size_t n = std::min(a.size(), b.size());
        if (n < 2) continue;
        double sum = 0;
        int speechFrames = 0;
        std::vector<double> la, lb;
        for (size_t i = 0; i < n; ++i) {
            // Loudness is collected for every frame, pauses included, while only speech frames
            // contribute to the distance.
            la.push_back(frameLoudness(a[i]));
            lb.push_back(frameLoudness(b[i]));
            // A frame whose strongest band lies more than 35 dB below the loudest band anywhere in
            // the original counts as a pause.
            if (*std::max_element(a[i].begin(), a[i].end()) < loudest - kSpeechRangeDb) continue;
            double d = 0;
            for (int k = 0; k < kBands; ++k) d += (a[i][k] - b[i][k]) * (a[i][k] - b[i][k]);
            // Per frame this is the RMS band difference in dB. These are then averaged over the
            // speech frames.
            sum += std::sqrt(d / kBands);
            ++speechFrames;
        }
        // If no lag has a speech frame, the distance returned stays at 1e9.
        if (speechFrames == 0) continue;
        double distance = sum / speechFrames;
        if (distance < best.spectralDistanceDb) best = {distance, correlation(la, lb), lag};
    }
    return best;
}

double segmentalSnrDb(const std::vector<int16_t>& original, const std::vector<int16_t>& decoded) {
    constexpr size_t kSegment = 160;
    double loudest = 0;
    std::vector<double> energy;
    for (size_t at = 0; at + kSegment <= original.size(); at += kSegment) {
        double e = 0;
        for (size_t i = at; i < at + kSegment; ++i) e += double(original[i]) * original[i];
        energy.push_back(e);
        loudest = std::max(loudest, e);
    }
    double sum = 0;
    int count = 0;
    for (size_t seg = 0; seg < energy.size(); ++seg) {
        size_t at = seg * kSegment;
        // Segments more than 30 dB below the loudest one are skipped, and so are segments past the
        // end of the decoded signal.
        if (energy[seg] < loudest * 1e-3 || at + kSegment > decoded.size()) continue;
        // Starting noise at 1 avoids dividing by zero on an exact match. Clamping each segment to
        // -10..35 dB stops one perfect or ruined segment from dominating the mean.
        double noise = 1;
        for (size_t i = at; i < at + kSegment; ++i) noise += (double(original[i]) - decoded[i]) * (double(original[i]) - decoded[i]);
        sum += std::clamp(10 * std::log10(energy[seg] / noise), -10.0, 35.0);
        ++count;
    }
    // With no usable segment the result is the floor, -10 dB.
    return count ? sum / count : -10;
}

}  // namespace lexaro::test
