#pragma once
// Sound transfers: the compressed sound that clients and the engine hand
// each other in the shared area (from byte 8) and that language packs
// store. Three formats, told apart by the first 32-bit word:
//   GSM 6.10     marker 0xFF00FF00, then 65-byte blocks (1560 bytes per 7680 samples)
//   1400 bit/s   marker 0xFF00FF01, then 7-byte frames  (168 bytes per 7680 samples)
//   2400 bit/s   no marker: frame records from the start (288 bytes per 7680 samples)
// All carry 8000 Hz, 16-bit mono sound.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lexaro::sound {

enum class TransferFormat { Gsm, LowRate2400, LowRate1400 };

constexpr uint32_t kGsmTransferMarker = 0xFF00FF00;
constexpr uint32_t kLowRate1400TransferMarker = 0xFF00FF01;
constexpr size_t kTransferMarkerBytes = 4;
constexpr int kTransferSampleRate = 8000;
// A client recording's buffer, and the unit the formats are sized in.
constexpr size_t kRecordBufferSamples = 7680;

// The compressed size of one full recording buffer: 1560, 288 or 168.
size_t transferBlockBytes(TransferFormat format);
// 4 for the marked formats, 0 for 2400 bit/s.
size_t transferMarkerBytes(TransferFormat format);
// Writes the format's marker (nothing for 2400 bit/s); returns its size.
size_t writeTransferMarker(TransferFormat format, uint8_t* out);
// Compressed bytes for `samples` samples, marker not included.
size_t transferEncodedBytes(TransferFormat format, size_t samples);

// The format by the first word, as the engine reads it: either marker, or
// else 2400 bit/s.
TransferFormat detectTransferFormat(const uint8_t* data, size_t size);

// A whole transfer, marker included. A tail shorter than the format's frame
// is padded with silence.
std::vector<uint8_t> encodeTransfer(const int16_t* samples8k, size_t count, TransferFormat format);
// Detects the format and returns the 8000 Hz samples. `postFilter` is the
// low-rate decoder's post-processing. Bytes that do not complete a frame at
// the end are ignored; nothing is ever read past `size`.
std::vector<int16_t> decodeTransfer(const uint8_t* data, size_t size, bool postFilter);

// Compresses a recording buffer by buffer, codec state running on.
class TransferEncoder {
public:
    explicit TransferEncoder(TransferFormat format);
    ~TransferEncoder();
    TransferEncoder(const TransferEncoder&) = delete;
    TransferEncoder& operator=(const TransferEncoder&) = delete;

    TransferFormat format() const { return format_; }
    // False only when the codec is missing (GSM 6.10 without its driver).
    bool ready() const;
    // Encodes into `out`; the bytes written, or 0 (nothing written) when
    // `capacity` is too small or the codec is missing.
    size_t encode(const int16_t* samples, size_t count, uint8_t* out, size_t capacity);

private:
    struct Codecs;
    TransferFormat format_;
    std::unique_ptr<Codecs> codecs_;
};

// Plays a transfer out block by block: each call consumes one block of the
// format (1560, 288 or 168 bytes, or what is left) and decodes it. The
// transfer's bytes are read in place and must stay valid while decoding.
class TransferDecoder {
public:
    // At most this many samples come from one block (one output buffer).
    static constexpr size_t kMaxBlockSamples = 16000;

    TransferDecoder(const uint8_t* data, size_t size, bool postFilter);
    ~TransferDecoder();
    TransferDecoder(const TransferDecoder&) = delete;
    TransferDecoder& operator=(const TransferDecoder&) = delete;

    TransferFormat format() const { return format_; }
    bool finished() const { return position_ >= size_; }
    // Decodes the next block into `out` (replacing its content).
    void nextBlock(std::vector<int16_t>& out);

private:
    struct Codecs;
    const uint8_t* data_;
    size_t size_;
    size_t position_;
    TransferFormat format_;
    std::unique_ptr<Codecs> codecs_;
};

}  // namespace lexaro::sound
