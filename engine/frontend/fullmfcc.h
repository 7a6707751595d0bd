#pragma once
// FullMFCC: the acoustic front end. Turns an utterance of 16-bit samples at
// 16000 Hz into frames of 39 16-bit values (13 mel-frequency cepstra, their
// first and their second time differences), in integer arithmetic only:
//
//  1. DC removal over the whole utterance;
//  2. frames of 256 samples every 190 samples;
//  3. Hamming window, 512-point transform, power spectrum, 22 triangular
//     mel filters;
//  4-5. speech and quiet frames from the energy and zero-crossing tracks;
//  6. with more than 8 quiet frames, a noise spectrum and a gain that
//     lowers bands near the noise;
//  7. quiet frames inside the speech are dropped, leading and trailing
//     quiet frames are kept for the filters below but not output;
//  8. log filter-bank energies, 13 cepstra (no c0), c_i multiplied by i;
//  9. zero-phase band-pass of each coefficient over time (iir_filter);
// 10-11. first and second differences and their weights (dyn_lifter);
// 12. every value shifted right by 3 into 16 bits (limited to +-32767).
//
// Scale of the transform's power values: the frame is transformed in units
// of 1/256 sample and the power of bin k is |X_k|^2 / 2^15 in sample units
// times 256 / (sum of the squared window values), so that by Parseval the
// 22 filter-bank energies of a frame sum to about (sum of its squared
// samples) / 128: the scale of the block energies that set the speech
// threshold, whatever the window takes away. A full-scale sine comes to
// about 2^30; louder frames are limited to the 32-bit range.
//
// Buffers grow only when an utterance has more frames than any before; a
// missing buffer or bad arguments end the engine through the fatal report.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/frontend/dyn_lifter.h"
#include "engine/frontend/fft512.h"
#include "engine/frontend/filter_bank.h"
#include "engine/frontend/iir_filter.h"

namespace lexaro::engine {

class FullMFCC {
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kFrameLength = 256;
    static constexpr int kFrameShift = 190;
    static constexpr int kFilters = FilterBank::kFilters;
    static constexpr int kCepstra = 13;
    static constexpr int kValuesPerFrame = 39;
    // Output values are the 32-bit results shifted right by this.
    static constexpr int kOutputShift = 3;
    // Weights of the first and second differences in quarters (dyn_lifter.h).
    static constexpr int kFirstDifferenceGain = 4;
    static constexpr int kSecondDifferenceGain = 7;

    FullMFCC();

    // Frames of the utterance: 0 below 256 samples, else
    // floor((count - 256) / 190) + 1.
    static int frameCount(int sampleCount);
    // Values the output buffer must have room for: ceil(count / 190) frames.
    static int outputCapacity(int sampleCount);

    // Writes the speech frames of the utterance into `out` (room for
    // `capacity` values, at least outputCapacity(count)) and returns the
    // number of values written (frames x 39).
    int ComputeFeatures(const int16_t* samples, int count, int16_t* out, int capacity);
    std::vector<int16_t> ComputeFeatures(std::span<const int16_t> samples);

    // What the last call found, for tools that need the time of each output
    // frame (trainers, diagnostics).
    struct Analysis {
        int frames = 0;                 // frames of the utterance
        int64_t level = 0;              // utterance level (block energy scale)
        std::vector<uint8_t> speech;    // per frame: 1 speech, 0 quiet
        bool noiseEstimated = false;    // more than 8 quiet frames
        std::vector<int32_t> noise;     // noise spectrum when estimated
        std::vector<int> outputFrames;  // utterance frame of each output frame
    };
    const Analysis& lastAnalysis() const { return analysis_; }

private:
    int compute(const int16_t* samples, int count, int16_t* out);
    void analyseFrame(int t, int count);
    void computeCepstra();

    Fft512 fft_;
    FilterBank filterBank_;
    IirFilter bandPass_;
    DynLifter lifter_;

    // Working buffers, grown on demand and never shrunk.
    std::vector<int16_t> signal_;     // the DC-free utterance
    std::vector<int32_t> bank_;       // 22 filter-bank values per frame
    std::vector<int32_t> energy_;     // per frame
    std::vector<int32_t> crossings_;  // per frame
    std::vector<uint8_t> markScratch_;
    std::vector<int32_t> gainScratch_;
    std::vector<int> kept_;          // frames that go through the cepstral steps
    std::vector<int32_t> cepstra_;   // 13 per kept frame
    std::vector<int32_t> lifted_;    // 39 per kept frame
    Analysis analysis_;
};

}  // namespace lexaro::engine
