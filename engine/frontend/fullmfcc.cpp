/*
 * Computes the features of one utterance. It removes the DC offset and computes per-frame
 * filter-bank energies with energy and zero-crossing tracks. It then makes a speech/quiet decision
 * and, with enough quiet frames, takes noise out of the energies. Cepstra of the kept frames are
 * band-passed, differenced and weighted, and only speech frames come out as 16-bit rows.
 * ComputeFeatures checks its arguments and turns allocation failures into fatal reports. compute
 * runs the steps in order over member buffers that are grown and reused between calls. It resets
 * analysis_ at the start of each call and records in it the frames, level, speech marks, noise and
 * output frames.
 */
#include "engine/frontend/fullmfcc.h"

#include <algorithm>
#include <array>
#include <new>

#include "engine/frontend/fatal_report.h"
#include "engine/frontend/fixed_point.h"
#include "engine/frontend/frontend_tables.h"
#include "engine/frontend/noise_gain.h"
#include "engine/frontend/speech_marks.h"

namespace lexaro::engine {

namespace {

// Grows a working buffer; running out of memory is fatal for the engine.
template <typename T>
void grow(std::vector<T>& buffer, size_t size, const char* message, int line) {
    // resize keeps the buffer's capacity between calls; only an allocation failure is caught, and
    // it becomes a report naming this file and the caller's line.
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        fatalReportAt(message, __FILE__, line);
    }
}

// Samples are taken as value x 65536; a crossing must pass the frame's mean
// by more than 15 sample units on both sides.
constexpr int64_t kCrossingMargin = 0xF0000;
// A frame in which every neighbouring pair crosses scores (kFrameLength - 1) units, which stays
// within INT32_MAX.
constexpr int32_t kCrossingUnit = 0x7FFFFFFF / (FullMFCC::kFrameLength - 1);

}  // namespace

namespace {

// A bad_alloc thrown by T's constructor becomes a fatal report; fatalReportAt does not return, so
// no value is needed after the catch.
template <typename T>
T constructOrReport(const char* message, int line, auto&&... args) {
    try {
        return T(args...);
    } catch (const std::bad_alloc&) {
        fatalReportAt(message, __FILE__, line);
    }
}

}  // namespace

FullMFCC::FullMFCC()
    : filterBank_(constructOrReport<FilterBank>("No memory for the filter coefficients.", __LINE__)),
      lifter_(constructOrReport<DynLifter>("No memory for the lifter weights.", __LINE__, kCepstra,
                                           kFirstDifferenceGain, kSecondDifferenceGain)) {}

int FullMFCC::frameCount(int sampleCount) {
    // Only whole frames count; samples after the last full frame start are not framed.
    if (sampleCount < kFrameLength) return 0;
    return (sampleCount - kFrameLength) / kFrameShift + 1;
}

int FullMFCC::outputCapacity(int sampleCount) {
    if (sampleCount <= 0) return 0;
    return (sampleCount + kFrameShift - 1) / kFrameShift * kValuesPerFrame;
}

std::vector<int16_t> FullMFCC::ComputeFeatures(std::span<const int16_t> samples) {
    // Spans longer than INT32_MAX samples are cut to their first INT32_MAX samples.
    const int count = static_cast<int>(std::min<size_t>(samples.size(), INT32_MAX));
    std::vector<int16_t> out(outputCapacity(count));
    // The vector shrinks to the values actually written, which is zero when no speech is found.
    out.resize(ComputeFeatures(samples.data(), count, out.data(), static_cast<int>(out.size())));
    return out;
}

int FullMFCC::ComputeFeatures(const int16_t* samples, int count, int16_t* out, int capacity) {
    if (count > 0 && samples == nullptr) fatalReportAt("1 in the method FullMFCC::pr", __FILE__, __LINE__);
    if (count < 0) fatalReportAt("2 in the method FullMFCC::pr", __FILE__, __LINE__);
    // A null output or null samples are accepted only when there are no samples.
    if (count > 0 && (out == nullptr || capacity < outputCapacity(count)))
        fatalReportAt("3 in the method FullMFCC::pr", __FILE__, __LINE__);
    // Catches bad_alloc from buffers that are not grown through grow().
    try {
        return compute(samples, count, out);
    } catch (const std::bad_alloc&) {
        // Buffers not grown through grow() (marks, noise, analysis).
        fatalReportAt("No memory for the buffer for noise spectr.", __FILE__, __LINE__);
    }
}

int FullMFCC::compute(const int16_t* samples, int count, int16_t* out) {
    // Cleared first so that every early return leaves an empty analysis rather than the last
    // call's.
    analysis_.frames = 0;
    analysis_.level = 0;
    analysis_.speech.clear();
    analysis_.noiseEstimated = false;
    analysis_.noise.clear();
    analysis_.outputFrames.clear();
    const int frames = frameCount(count);
    analysis_.frames = frames;
    if (frames == 0) return 0;

    // 1. DC removal: `running` follows 16384 x the running mean, the sample
    // keeps what is left of it.
    grow(signal_, count, "No memory for the buffer for input sequencies.", __LINE__);
    int64_t running = 0;
    for (int n = 0; n < count; ++n) {
        // running moves a tenth of the way to the scaled sample each step. Example for a constant
        // 1000: the first output is (16384000 + 8192) >> 14 = 1000, the second 900, and the
        // outputs decay towards zero.
        int64_t d = 16384 * int64_t{samples[n]} - running;
        running += d / 10;
        signal_[n] = static_cast<int16_t>(std::clamp<int64_t>((d + 8192) >> 14, -32767, 32767));
    }

    // 2-4. Per frame: filter-bank energies, energy, zero-crossing rate.
    grow(bank_, static_cast<size_t>(frames) * kFilters, "No memory for the buffer for signal spectrums.",
         __LINE__);
    grow(energy_, frames, "No memory for energy masks.", __LINE__);
    grow(crossings_, frames, "No memory for energy masks.", __LINE__);
    grow(markScratch_, frames, "No memory for energy masks.", __LINE__);
    grow(analysis_.speech, frames, "No memory for energy masks.", __LINE__);
    for (int t = 0; t < frames; ++t) analyseFrame(t, count);

    // 5. Speech and quiet frames.
    analysis_.level = utteranceLevel(signal_.data(), count);
    smoothTrack(energy_);  // the raw tracks are not needed again
    smoothTrack(crossings_);
    markSpeech(energy_, crossings_, analysis_.level, analysis_.speech, markScratch_);

    // 6. Noise spectrum and gain.
    const int quiet = static_cast<int>(std::count(analysis_.speech.begin(), analysis_.speech.end(), 0));
    // With too few quiet frames, bank_ keeps its raw energies and noiseEstimated stays false.
    if (quiet > kMinQuietFramesForNoise) {
        analysis_.noiseEstimated = true;
        noiseSpectrum(bank_, kFilters, analysis_.speech, analysis_.noise);
        applyNoiseGain(bank_, kFilters, analysis_.noise, gainScratch_);
    }

    // 7. Keep the leading quiet frames, the speech frames and the trailing
    // quiet frames.
    const auto& speech = analysis_.speech;
    const auto firstSpeech = std::find(speech.begin(), speech.end(), 1);
    // No speech frame at all: nothing is output, but the speech marks stay in analysis_.
    if (firstSpeech == speech.end()) return 0;
    const int first = static_cast<int>(firstSpeech - speech.begin());
    const int last = frames - 1 - static_cast<int>(std::find(speech.rbegin(), speech.rend(), 1) - speech.rbegin());
    // Sized to the frame count before clear, so the push_backs below cannot reallocate outside
    // grow().
    grow(kept_, frames, "No memory for the buffer for MFCC mean value.", __LINE__);
    kept_.clear();
    // Example: marks 0,1,1,0,1,0 give first 1 and last 4, so kept frames are 0,1,2,4,5; the quiet
    // frame 3 inside the speech is dropped.
    for (int t = 0; t < frames; ++t)
        if (t < first || t > last || speech[t]) kept_.push_back(t);

    // 8-11.
    computeCepstra();
    const int keptCount = static_cast<int>(kept_.size());
    // Each coefficient's column is filtered in place over the kept frames only, read with stride
    // kCepstra.
    for (int i = 0; i < kCepstra; ++i) bandPass_.zeroPhase(cepstra_.data() + i, keptCount, kCepstra);
    grow(lifted_, static_cast<size_t>(keptCount) * kValuesPerFrame,
         "No memory for the buffer for MFCC mean value.", __LINE__);
    lifter_.apply(cepstra_.data(), keptCount, lifted_.data());

    // 12. Only the speech frames are output.
    int written = 0;
    for (int k = 0; k < keptCount; ++k) {
        const int t = kept_[k];
        // Kept quiet frames take part in filtering and differences but are not output; written
        // counts values, not frames.
        if (!speech[t]) continue;
        const int32_t* row = lifted_.data() + static_cast<size_t>(k) * kValuesPerFrame;
        for (int v = 0; v < kValuesPerFrame; ++v) out[written++] = fixed::saturate16(row[v] >> kOutputShift);
        analysis_.outputFrames.push_back(t);
    }
    return written;
}

void FullMFCC::analyseFrame(int t, int count) {
    std::array<int32_t, kFrameLength> frame;
    const int start = t * kFrameShift;
    int64_t sum = 0;
    for (int n = 0; n < kFrameLength; ++n) {
        int32_t x = start + n < count ? signal_[start + n] : 0;
        // A 16-bit sample times 65536 fits in 32 bits; positions past the end of the signal are
        // zero.
        frame[n] = x * 65536;
        sum += frame[n];
    }
    const int64_t mean = sum / kFrameLength;
    int crossings = 0;
    for (int n = 0; n + 1 < kFrameLength; ++n) {
        int64_t a = frame[n] - mean;
        int64_t b = frame[n + 1] - mean;
        // Both neighbours must lie beyond the margin on opposite sides of the mean; a sample
        // within the margin breaks the crossing.
        if ((a > kCrossingMargin && b < -kCrossingMargin) || (a < -kCrossingMargin && b > kCrossingMargin))
            ++crossings;
    }
    crossings_[t] = crossings * kCrossingUnit;

    // Windowed frame in units of 1/256 sample, zero-padded to 512 points.
    std::array<int32_t, Fft512::kSize> re{};
    std::array<int32_t, Fft512::kSize> im{};
    // The Q31 window product keeps the x 65536 scale, and >> 8 brings it to units of 1/256 sample.
    for (int n = 0; n < kFrameLength; ++n) re[n] = fixed::mulQ31(frame[n], tables::kHammingQ31[n]) >> 8;
    fft_.forward(re, im);
    std::array<uint64_t, FilterBank::kBins> power;
    FilterBank::power(re, im, power);
    int32_t* energies = bank_.data() + static_cast<size_t>(t) * kFilters;
    filterBank_.apply(power, energies);
    int64_t total = 0;
    for (int j = 0; j < kFilters; ++j) total += energies[j];
    energy_[t] = fixed::saturate32(total);
}

void FullMFCC::computeCepstra() {
    const size_t keptCount = kept_.size();
    grow(cepstra_, keptCount * kCepstra, "No memory for the buffer for MFCC mean value.", __LINE__);
    for (size_t k = 0; k < keptCount; ++k) {
        const int32_t* energies = bank_.data() + static_cast<size_t>(kept_[k]) * kFilters;
        int32_t logs[kFilters];
        for (int j = 0; j < kFilters; ++j) logs[j] = fixed::logEnergy(energies[j]);
        int32_t* c = cepstra_.data() + k * kCepstra;
        for (int i = 1; i <= kCepstra; ++i) {
            int64_t acc = 0;
            for (int j = 0; j < kFilters; ++j)
                acc += int64_t{logs[j]} * tables::kCepstralCosineQ30[(i * (2 * j + 1)) % 88];
            // The Q30 sum is rounded to an integer and then multiplied by i. Example: acc = 3 x
            // 2^30 for i = 2 gives 6.
            c[i - 1] = fixed::saturate32(((acc + (int64_t{1} << 29)) >> 30) * i);
        }
    }
}

}  // namespace lexaro::engine
