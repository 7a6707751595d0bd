/*
 * Makes degraded copies of clean 16-bit speech at 16000 Hz for training. drawAugmentation picks a
 * copy's conditions at random. augment then applies them on doubles in a fixed order: silence
 * padding, reverberation, noise scaled from the unpadded speech's power, band-limit filters, and
 * one gain capped so the peak stays at 32000. The result is then rounded back to 16-bit.
 * addWhiteNoise is a separate in-place path that only adds white noise.
 */
#include "tools/amtrain/augmentation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace lexaro::amtrain {

namespace {

constexpr double kRate = 16000;

// A second-order section (RBJ cookbook), run in place.
struct Biquad {
    // The defaults pass the signal unchanged.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    static Biquad highPass(double f, double q) { return make(f, q, true); }
    static Biquad lowPass(double f, double q) { return make(f, q, false); }
    static Biquad peak(double f, double q, double gainDb) {
        // A is the square root of the linear peak gain. With gainDb 0, A is 1, the numerator
        // coefficients equal the denominator ones, and the filter passes everything unchanged.
        double A = std::pow(10.0, gainDb / 40), w = 2 * std::numbers::pi * f / kRate;
        double alpha = std::sin(w) / (2 * q), c = std::cos(w);
        double a0 = 1 + alpha / A;
        Biquad b;
        b.b0 = (1 + alpha * A) / a0;
        b.b1 = -2 * c / a0;
        b.b2 = (1 - alpha * A) / a0;
        b.a1 = -2 * c / a0;
        b.a2 = (1 - alpha / A) / a0;
        return b;
    }
    // Every coefficient is divided by a0, so run can use a1 and a2 directly. For the low-pass, the
    // sum b0+b1+b2 equals 1+a1+a2, so a constant signal comes out at its own level.
    static Biquad make(double f, double q, bool high) {
        double w = 2 * std::numbers::pi * f / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        double a0 = 1 + alpha;
        Biquad b;
        if (high) {
            b.b0 = (1 + c) / 2 / a0;
            b.b1 = -(1 + c) / a0;
        } else {
            b.b0 = (1 - c) / 2 / a0;
            b.b1 = (1 - c) / a0;
        }
        b.b2 = b.b0;
        b.a1 = -2 * c / a0;
        b.a2 = (1 - alpha) / a0;
        return b;
    }
    // This is direct form I. The history starts at zero on each call, so every run filters as if
    // the signal were preceded by silence.
    void run(std::vector<double>& x) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
};

double power(const std::vector<double>& x) {
    if (x.empty()) return 0;
    double sum = 0;
    for (double v : x) sum += v * v;
    return sum / static_cast<double>(x.size());
}

std::vector<double> whiteNoise(size_t n, RandomSource& random) {
    std::vector<double> noise(n);
    for (double& v : noise) v = random.normal();
    return noise;
}

// Pink noise: white noise through a sum of first-order filters (about
// -3 dB per octave over the speech band).
std::vector<double> pinkNoise(size_t n, RandomSource& random) {
    std::vector<double> noise(n);
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (double& v : noise) {
        double w = random.normal();
        b0 = 0.99886 * b0 + w * 0.0555179;
        b1 = 0.99332 * b1 + w * 0.0750759;
        b2 = 0.96900 * b2 + w * 0.1538520;
        b3 = 0.86650 * b3 + w * 0.3104856;
        b4 = 0.55000 * b4 + w * 0.5329522;
        b5 = -0.7616 * b5 - w * 0.0168980;
        v = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362;
        // b6 is set after it has been summed, so each output carries a scaled copy of the previous
        // sample's white value.
        b6 = w * 0.115926;
    }
    return noise;
}

// Several other utterances, each from a random point, looped and summed.
std::vector<double> babbleNoise(size_t n, const std::vector<std::vector<int16_t>>& sources, RandomSource& random) {
    std::vector<double> noise(n, 0.0);
    if (sources.empty()) return whiteNoise(n, random);
    const int talkers = 3 + static_cast<int>(random.below(4));
    for (int k = 0; k < talkers; ++k) {
        const auto& src = sources[random.below(sources.size())];
        if (src.empty()) continue;
        double level = std::sqrt(std::max(1e-9, static_cast<double>(signalPower(src))));
        size_t at = random.below(src.size());
        for (size_t i = 0; i < n; ++i) {
            noise[i] += src[at] / level;
            if (++at == src.size()) at = 0;
        }
    }
    return noise;
}

// A small room: the direct sound and a few hundred reflections, sparser
// and weaker as time goes on.
void reverberate(std::vector<double>& x, double decaySeconds, RandomSource& random) {
    struct Tap {
        size_t delay;
        double gain;
    };
    std::vector<Tap> taps{{0, 1.0}};
    const size_t length = static_cast<size_t>(decaySeconds * kRate);
    const int count = 240;
    for (int i = 0; i < count; ++i) {
        size_t delay = 40 + random.below(length);
        // -60 dB after decaySeconds
        double envelope = std::pow(10.0, -3.0 * static_cast<double>(delay) / static_cast<double>(length));
        taps.push_back({delay, 0.25 * envelope * random.normal()});
    }
    std::vector<double> out(x.size() + length + 40, 0.0);
    for (const Tap& tap : taps)
        for (size_t i = 0; i < x.size(); ++i) out[i + tap.delay] += tap.gain * x[i];
    out.resize(x.size());
    x.swap(out);
}

}  // namespace

// The name tables are indexed by the enum values, so their order must follow the enum
// declarations. A typical result is "white 12 dB, full band, reverb 0.00 s, gain -3.5 dB, pads
// 0.10/0.40 s".
std::string Augmentation::describe() const {
    static const char* noiseNames[] = {"clean", "white", "pink", "babble"};
    static const char* bandNames[] = {"full", "telephone", "microphone"};
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "%s %.0f dB, %s band, reverb %.2f s, gain %.1f dB, pads %.2f/%.2f s",
                  noiseNames[static_cast<int>(noise)], snrDb, bandNames[static_cast<int>(band)], reverbSeconds,
                  gainDb, leadSeconds, trailSeconds);
    return buffer;
}

// The draws are taken in a fixed order, so the same random sequence gives the same conditions. The
// weights map to NoiseKind in declaration order: None 0.22, White 0.38, Pink 0.2, Babble 0.2.
// Clean copies get snrDb 60 only for describe, because augment adds no noise to them.
Augmentation drawAugmentation(RandomSource& random) {
    Augmentation a;
    a.leadSeconds = random.uniform(0.05, 0.6);
    a.trailSeconds = random.uniform(0.05, 0.6);
    // Most copies are noisy, most of those between 0 and 20 dB, and white
    // noise is the most common kind: a broadband hiss is what cheap
    // microphones and their amplifiers add, and it masks the weak high bands
    // of speech the most.
    const double kinds[] = {0.22, 0.38, 0.2, 0.2};
    a.noise = static_cast<NoiseKind>(random.weighted(kinds));
    if (a.noise == NoiseKind::None) a.snrDb = 60;
    else a.snrDb = random.chance(0.75) ? random.uniform(0, 20) : random.uniform(20, 30);
    // The weights follow BandLimit order: Full 0.7, Telephone 0.15, Microphone 0.15.
    const double bands[] = {0.7, 0.15, 0.15};
    a.band = static_cast<BandLimit>(random.weighted(bands));
    a.reverbSeconds = random.chance(0.15) ? random.uniform(0.15, 0.5) : 0;
    a.gainDb = random.uniform(-15, 4);
    return a;
}

double signalPower(const std::vector<int16_t>& samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return sum / static_cast<double>(samples.size());
}

std::vector<int16_t> augment(const std::vector<int16_t>& speech, const Augmentation& a,
                             const std::vector<std::vector<int16_t>>& babbleSources, RandomSource& random) {
    // The pad lengths are truncated to whole samples, so 0.1 s gives 1600.
    const size_t lead = static_cast<size_t>(a.leadSeconds * kRate);
    const size_t trail = static_cast<size_t>(a.trailSeconds * kRate);
    std::vector<double> x(lead + speech.size() + trail, 0.0);
    for (size_t i = 0; i < speech.size(); ++i) x[lead + i] = speech[i];
    // The speech's own power sets the noise level, before any padding.
    const double speechPower = std::max(1.0, signalPower(speech));

    // Reverberation comes before the noise, so only the speech is smeared and the noise stays dry.
    if (a.reverbSeconds > 0) reverberate(x, a.reverbSeconds, random);

    if (a.noise != NoiseKind::None) {
        std::vector<double> noise;
        switch (a.noise) {
            case NoiseKind::White: noise = whiteNoise(x.size(), random); break;
            case NoiseKind::Pink: noise = pinkNoise(x.size(), random); break;
            default: noise = babbleNoise(x.size(), babbleSources, random); break;
        }
        // This makes the noise power equal the speech power divided by 10^(snr/10). For example,
        // speech power 1e6 at 10 dB with unit-power noise gives scale sqrt(1e5), about 316.
        double scale = std::sqrt(speechPower / std::pow(10.0, a.snrDb / 10) / std::max(1e-12, power(noise)));
        for (size_t i = 0; i < x.size(); ++i) x[i] += scale * noise[i];
    }

    switch (a.band) {
        case BandLimit::Telephone:
            // Running both filters twice doubles their slopes.
            for (int i = 0; i < 2; ++i) {
                Biquad::highPass(300, 0.707).run(x);
                Biquad::lowPass(3400, 0.707).run(x);
            }
            break;
        case BandLimit::Microphone: {
            // A small capsule: weak bass, a presence peak, a soft top.
            Biquad::highPass(random.uniform(80, 250), 0.707).run(x);
            Biquad::peak(random.uniform(2500, 5000), 1.0, random.uniform(-4, 6)).run(x);
            Biquad::lowPass(random.uniform(5500, 7500), 0.707).run(x);
            break;
        }
        case BandLimit::Full: break;
    }

    // peak starts at 1 and the gain is capped at 32000/peak. For example, a peak of 40000 at
    // gainDb 0 gives gain 0.8, so the clamp below only guards the rounding.
    double gain = std::pow(10.0, a.gainDb / 20);
    double peak = 1;
    for (double v : x) peak = std::max(peak, std::abs(v));
    gain = std::min(gain, 32000.0 / peak);
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(x[i] * gain), -32768L, 32767L));
    return out;
}

// level multiplies each random.normal() value and is the root of power over 10^(snr/10). For
// example, power 1e6 at 20 dB gives 100. All-zero samples give level 0.
void addWhiteNoise(std::vector<int16_t>& samples, double snrDb, RandomSource& random) {
    const double level = std::sqrt(signalPower(samples) / std::pow(10.0, snrDb / 10));
    for (int16_t& s : samples)
        s = static_cast<int16_t>(std::clamp(std::lround(s + level * random.normal()), -32768L, 32767L));
}

}  // namespace lexaro::amtrain
