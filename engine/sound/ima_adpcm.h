#pragma once
// 4-bit IMA ADPCM frames of the 2400 bit/s stream's escape records: 160
// samples in 80 bytes, two samples a byte, the earlier one in the low
// nibble. The state runs on through the frames of one escape record and
// starts afresh (predictor 0, step index 0) with each record.

#include <cstddef>
#include <cstdint>

namespace lexaro::sound {

constexpr size_t kAdpcmFrameSamples = 160;
constexpr size_t kAdpcmFrameBytes = 80;

struct AdpcmState {
    int predictor = 0;
    int stepIndex = 0;
};

void encodeAdpcmFrame(const int16_t* samples, AdpcmState& state, uint8_t* out);
void decodeAdpcmFrame(const uint8_t* bytes, AdpcmState& state, int16_t* out);

}  // namespace lexaro::sound
