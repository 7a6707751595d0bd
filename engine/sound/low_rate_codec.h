#pragma once
// The engine's own low-rate speech formats, on the codec2 vocoder:
//
// 2400 bit/s: a stream of frame records of 160 samples (20 ms). A plain
// record is 6 bytes, one codec2 2400 frame. A record that begins with 0xFF
// is an escape record: a count byte d, then d frames of 80 bytes, each 160
// samples of 4-bit IMA ADPCM (see ima_adpcm.h). The encoder writes plain
// records only, and none that begins with 0xFF: codec2 leaves the last bit
// of its 2400 frame unused, so when a frame's first byte would be 0xFF the
// encoder flips that byte's top bit and sets the last bit, and the decoder
// undoes the flip. The same flip keeps the first record from looking like
// one of the transfer markers (00 FF 00 FF, 01 FF 00 FF). No bit of sound
// is lost and every record stays 6 bytes: 288 bytes per 7680 samples.
//
// 1400 bit/s: 7-byte codec2 1400 frames of 320 samples (40 ms): 168 bytes
// per 7680 samples.
//
// The decoder's post-processing is codec2's LPC post filter, off unless
// switched on.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/ima_adpcm.h"

struct CODEC2;

namespace lexaro::sound {

enum class LowRateMode { Bps2400, Bps1400 };

constexpr uint8_t kEscapeRecordByte = 0xFF;

size_t lowRateFrameSamples(LowRateMode mode);  // 160 or 320
size_t lowRateFrameBytes(LowRateMode mode);    // 6 or 7
// Bytes for `samples` samples: whole frames, a last partial frame padded
// with silence.
size_t lowRateEncodedBytes(LowRateMode mode, size_t samples);

class LowRateEncoder {
public:
    explicit LowRateEncoder(LowRateMode mode);
    ~LowRateEncoder();
    LowRateEncoder(const LowRateEncoder&) = delete;
    LowRateEncoder& operator=(const LowRateEncoder&) = delete;

    LowRateMode mode() const { return mode_; }
    // Encodes `count` samples into `out`; returns the bytes written, or 0
    // (writing nothing) when `capacity` is short of lowRateEncodedBytes().
    size_t encode(const int16_t* samples, size_t count, uint8_t* out, size_t capacity);

private:
    LowRateMode mode_;
    CODEC2* codec_;
};

// Decodes a stream given in pieces of any size: a record cut by the end of
// a piece is completed by the next. Frames come out as soon as their bytes
// are in, so a piece of n bytes never yields more than the frames its bytes
// (plus one carried-over record start) can hold.
class LowRateDecoder {
public:
    explicit LowRateDecoder(LowRateMode mode);
    ~LowRateDecoder();
    LowRateDecoder(const LowRateDecoder&) = delete;
    LowRateDecoder& operator=(const LowRateDecoder&) = delete;

    LowRateMode mode() const { return mode_; }
    void setPostFilter(bool on);
    bool postFilter() const { return postFilter_; }

    // Appends the decoded samples of `bytes` to `out`.
    void decode(const uint8_t* bytes, size_t count, std::vector<int16_t>& out);
    // An upper bound of the samples decode() can append for `count` bytes.
    size_t maxSamplesFor(size_t count) const;
    // True when no record is waiting for more bytes.
    bool atRecordBoundary() const { return pending_.empty() && escapeFramesLeft_ == 0 && !awaitingCount_; }

private:
    void decodeFrame(const uint8_t* frame, std::vector<int16_t>& out);

    LowRateMode mode_;
    CODEC2* codec_;
    bool postFilter_ = false;
    std::vector<uint8_t> pending_;  // bytes of an unfinished frame
    bool awaitingCount_ = false;    // an escape byte was read, its count not yet
    size_t escapeFramesLeft_ = 0;
    AdpcmState adpcm_;
};

}  // namespace lexaro::sound
