#pragma once
// Layout of the acoustic model files "cd.hmm" and "cd1.hmm" (all integers
// little-endian, floats IEEE single precision).
//
// Header (26 bytes):
//   0  1  not used by the reader (the writer puts 0)
//   1  1  format byte: 1..9 per-state mixtures, 101..149 tied Gaussians
//   2  4  "1234"
//   6  4  not tested by the reader (the writer puts 0)
//   10 4  "1234"
//   14 4  position of the "alph" section
//   18 4  position of the "stts" section
//   22 4  position of the "mxcm" section
//
// "alph": "alph", u16 M (unit records), u16 U, U + 1 u16 table entries
//   (unit code -> record, 0xFFFF = no model), then M records of 21 bytes:
//   u16 valid (non-zero), u8 S (1..3), 3 x u16 state indices, 3 x f32
//   transition values x (the self-loop cost, -ln of the self-loop
//   probability), of which the first S are used.
// "mxcm": "mxcm", u32 G, u8 D (1..39), 3 bytes not used; then G Gaussians:
//   per-state mixtures: u32 identifier, D x (f32 mean, f32 inverse variance);
//   tied Gaussians: 4 bytes not used (the writer puts the Gaussian's
//   ordinal), f32 weight (log prior, see model_writer.h), then as above.
// "stts": "stts", u16 T; then T states:
//   per-state mixtures: u16 state index, u8 K, 1 byte not used, K x (f32
//   weight, u32 Gaussian identifier);
//   tied Gaussians: u16 (not used by the reader; the writer puts the state
//   index), G x f32 weight of each Gaussian in this state, in "mxcm" order.

#include <cstdint>

namespace lexaro::engine::modelfile {

constexpr int kHeaderSize = 26;
constexpr int kFormatOffset = 1;
constexpr int kMark1Offset = 2;
constexpr int kMark2Offset = 10;
constexpr int kAlphPositionOffset = 14;
constexpr int kSttsPositionOffset = 18;
constexpr int kMxcmPositionOffset = 22;
constexpr char kMark[4] = {'1', '2', '3', '4'};

constexpr int kUnitRecordSize = 21;
constexpr int kMaxStatesPerUnit = 3;
constexpr uint16_t kNoModel = 0xFFFF;
constexpr int kMxcmHeadSize = 12;
constexpr int kAlphHeadSize = 6;
constexpr int kSttsHeadSize = 6;
constexpr int kMaxDimension = 39;

constexpr bool isMixtureFormat(int f) { return f >= 1 && f <= 9; }
constexpr bool isTiedFormat(int f) { return f >= 101 && f <= 149; }
// Formats whose Gaussians the decoder scores as tied (the reader itself
// accepts only 101..149 of them).
constexpr bool scoresTied(int f) { return f >= 51 && f <= 149; }

}  // namespace lexaro::engine::modelfile
