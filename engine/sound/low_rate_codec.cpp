/*
 * Wraps codec2 for the two low-rate modes. The encoder cuts the samples into codec2 frames and
 * pads the last one with silence. In 2400 mode it rewrites any frame whose first bytes are
 * forbidden by toggling bit 7 of byte 0 and setting the spare bit of byte 5. The decoder is a
 * state machine driven byte by byte through plain records, escape bytes, count bytes and ADPCM
 * frames. It keeps a partly received record in pending_ across calls, so the input may arrive in
 * pieces of any size.
 */
#include "engine/sound/low_rate_codec.h"

#include <codec2/codec2.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace lexaro::sound {

namespace {

// codec2's own settings of its LPC post filter.
constexpr int kPostFilterBassBoost = 1;
constexpr float kPostFilterBeta = 0.2f;
constexpr float kPostFilterGamma = 0.5f;

// The flag bit: the last bit of a 2400 frame, which codec2 leaves unused.
constexpr size_t kFlagByte = 5;
// The decoder treats any 2400 frame with this bit set as flipped.
constexpr uint8_t kFlagBit = 0x01;
constexpr uint8_t kFlippedBit = 0x80;

int codec2Mode(LowRateMode mode) { return mode == LowRateMode::Bps2400 ? CODEC2_MODE_2400 : CODEC2_MODE_1400; }

CODEC2* createCodec(LowRateMode mode) {
    CODEC2* c = codec2_create(codec2Mode(mode));
    // A failed create surfaces as bad_alloc, so a constructed encoder or decoder never holds a
    // null codec.
    if (!c) throw std::bad_alloc();
    return c;
}

// A first byte the stream may not show: the escape byte, and the start of
// a transfer marker, which would make a stream read as another format.
bool needsFlip(const uint8_t* frame) {
    if (frame[0] == kEscapeRecordByte) return true;
    // Only bytes 0 to 3 of the frame are tested against the two transfer markers.
    return (frame[0] == 0x00 || frame[0] == 0x01) && frame[1] == 0xFF && frame[2] == 0x00 && frame[3] == 0xFF;
}

}  // namespace

size_t lowRateFrameSamples(LowRateMode mode) { return mode == LowRateMode::Bps2400 ? 160 : 320; }
size_t lowRateFrameBytes(LowRateMode mode) { return mode == LowRateMode::Bps2400 ? 6 : 7; }

size_t lowRateEncodedBytes(LowRateMode mode, size_t samples) {
    size_t frame = lowRateFrameSamples(mode);
    // For example, 161 samples in 2400 mode round up to 2 frames, which is 12 bytes.
    return (samples + frame - 1) / frame * lowRateFrameBytes(mode);
}

// ----- encoder

LowRateEncoder::LowRateEncoder(LowRateMode mode) : mode_(mode), codec_(createCodec(mode)) {}

LowRateEncoder::~LowRateEncoder() { codec2_destroy(codec_); }

size_t LowRateEncoder::encode(const int16_t* samples, size_t count, uint8_t* out, size_t capacity) {
    const size_t need = lowRateEncodedBytes(mode_, count);
    if (!out || capacity < need) return 0;
    const size_t frameSamples = lowRateFrameSamples(mode_);
    const size_t frameBytes = lowRateFrameBytes(mode_);
    // Large enough for the 320 samples of a 1400 frame, the larger of the two modes.
    short frame[320];
    for (size_t start = 0, pos = 0; start < count; start += frameSamples, pos += frameBytes) {
        size_t n = std::min(frameSamples, count - start);
        std::memcpy(frame, samples + start, n * sizeof(short));
        std::fill(frame + n, frame + frameSamples, short(0));
        uint8_t* dest = out + pos;
        codec2_encode(codec_, dest, frame);
        if (mode_ == LowRateMode::Bps2400 && needsFlip(dest)) {
            // The flip turns 0xFF into 0x7F, 0x00 into 0x80 and 0x01 into 0x81, so the first byte
            // no longer matches any forbidden pattern.
            dest[0] ^= kFlippedBit;
            dest[kFlagByte] |= kFlagBit;
        }
    }
    return need;
}

// ----- decoder

LowRateDecoder::LowRateDecoder(LowRateMode mode) : mode_(mode), codec_(createCodec(mode)) {
    // pending_ never holds more than an 80-byte ADPCM frame, so it needs no further growth.
    pending_.reserve(kAdpcmFrameBytes);
    // Sets codec2's filter explicitly so that postFilter_ and the codec agree from the start.
    setPostFilter(false);
}

LowRateDecoder::~LowRateDecoder() { codec2_destroy(codec_); }

void LowRateDecoder::setPostFilter(bool on) {
    postFilter_ = on;
    codec2_set_lpc_post_filter(codec_, on ? 1 : 0, on ? kPostFilterBassBoost : 0, kPostFilterBeta, kPostFilterGamma);
}

size_t LowRateDecoder::maxSamplesFor(size_t count) const {
    // Plain records are the densest: 6 (or 7) bytes a frame; a carried
    // record start adds at most one frame.
    return (count / lowRateFrameBytes(mode_) + 1) * lowRateFrameSamples(mode_);
}

void LowRateDecoder::decodeFrame(const uint8_t* bytes, std::vector<int16_t>& out) {
    // Eight bytes covers the 7-byte frame of 1400 mode.
    uint8_t frame[8];
    const size_t frameBytes = lowRateFrameBytes(mode_);
    std::memcpy(frame, bytes, frameBytes);
    // Undoes the encoder's flip before codec2 sees the frame; 1400 frames are passed on unchanged.
    if (mode_ == LowRateMode::Bps2400 && (frame[kFlagByte] & kFlagBit)) {
        frame[0] ^= kFlippedBit;
        frame[kFlagByte] &= uint8_t(~kFlagBit);
    }
    const size_t frameSamples = lowRateFrameSamples(mode_);
    size_t at = out.size();
    out.resize(at + frameSamples);
    codec2_decode(codec_, reinterpret_cast<short*>(out.data() + at), frame);
}

void LowRateDecoder::decode(const uint8_t* bytes, size_t count, std::vector<int16_t>& out) {
    const size_t frameBytes = lowRateFrameBytes(mode_);
    size_t i = 0;
    // Adds to pending_ only what the current record still lacks. A false result means the input
    // ran out, and the partial record waits there for the next call.
    auto take = [&](size_t want) {
        size_t n = std::min(want - pending_.size(), count - i);
        pending_.insert(pending_.end(), bytes + i, bytes + i + n);
        i += n;
        return pending_.size() == want;
    };
    while (i < count) {
        // The order matters: unfinished escape frames come first, then a pending count byte, then
        // the test for a new record.
        if (escapeFramesLeft_ > 0) {
            if (!take(kAdpcmFrameBytes)) break;
            size_t at = out.size();
            out.resize(at + kAdpcmFrameSamples);
            decodeAdpcmFrame(pending_.data(), adpcm_, out.data() + at);
            pending_.clear();
            --escapeFramesLeft_;
        } else if (awaitingCount_) {
            // A count of 0 leaves no escape frames, so the next byte starts a new record. Each
            // escape record restarts the ADPCM state.
            escapeFramesLeft_ = bytes[i++];
            awaitingCount_ = false;
            adpcm_ = AdpcmState{};
        } else if (mode_ == LowRateMode::Bps2400 && pending_.empty() && bytes[i] == kEscapeRecordByte) {
            awaitingCount_ = true;
            ++i;
        } else {
            if (!take(frameBytes)) break;
            decodeFrame(pending_.data(), out);
            pending_.clear();
        }
    }
}

}  // namespace lexaro::sound
