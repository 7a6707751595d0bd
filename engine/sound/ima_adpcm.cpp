/*
 * Encodes and decodes the 4-bit ADPCM frames. In each code, bits 0 to 2 scale the current step
 * size and bit 3 gives the sign. The same step() routine updates the predictor and step index on
 * both sides, so an encoder and a decoder that start from the same state and see the same codes
 * stay in step. The caller owns the AdpcmState and carries it from one frame to the next.
 */
#include "engine/sound/ima_adpcm.h"

#include <algorithm>

namespace lexaro::sound {

namespace {

// Indexed by stepIndex, which step() keeps within 0..88, the bounds of this table.
constexpr int kStepSizes[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Index change for the code's magnitude bits: the four smallest magnitudes shrink the step by one
// index and the larger ones grow it.
constexpr int kIndexSteps[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// Applies one code to the state and returns the new sample.
int16_t step(AdpcmState& s, int code) {
    int step = kStepSizes[s.stepIndex];
    // Worked example: with step 7 and code 5, bit 2 adds 7 and bit 0 adds 7>>2 = 1. The diff is 0
    // + 7 + 1 = 8, so the predictor rises by 8 and the index moves by kIndexSteps[5] = 4.
    int diff = step >> 3;
    if (code & 4) diff += step;
    if (code & 2) diff += step >> 1;
    if (code & 1) diff += step >> 2;
    s.predictor = std::clamp(s.predictor + ((code & 8) ? -diff : diff), -32768, 32767);
    s.stepIndex = std::clamp(s.stepIndex + kIndexSteps[code & 7], 0, 88);
    return int16_t(s.predictor);
}

// Chooses the bits greedily so that step() rebuilds the closest reachable value. For example, at
// predictor 0 and step 7, sample 10 gives bit 2 (leaving 3) and bit 1 (3 >= 3, leaving 0), so the
// code is 6, and step() gives 0 + 7 + 3 = 10.
int codeFor(const AdpcmState& s, int sample) {
    int step = kStepSizes[s.stepIndex];
    int diff = sample - s.predictor;
    int code = 0;
    if (diff < 0) {
        code = 8;
        diff = -diff;
    }
    if (diff >= step) {
        code |= 4;
        diff -= step;
    }
    if (diff >= step >> 1) {
        code |= 2;
        diff -= step >> 1;
    }
    if (diff >= step >> 2) code |= 1;
    return code;
}

}  // namespace

void encodeAdpcmFrame(const int16_t* samples, AdpcmState& state, uint8_t* out) {
    for (size_t i = 0; i < kAdpcmFrameBytes; ++i) {
        int low = codeFor(state, samples[2 * i]);
        // The state must advance before the next sample's code is chosen, because the decoder will
        // apply the codes in this same order.
        step(state, low);
        int high = codeFor(state, samples[2 * i + 1]);
        step(state, high);
        out[i] = uint8_t(low | (high << 4));
    }
}

void decodeAdpcmFrame(const uint8_t* bytes, AdpcmState& state, int16_t* out) {
    for (size_t i = 0; i < kAdpcmFrameBytes; ++i) {
        out[2 * i] = step(state, bytes[i] & 0x0F);
        out[2 * i + 1] = step(state, bytes[i] >> 4);
    }
}

}  // namespace lexaro::sound
