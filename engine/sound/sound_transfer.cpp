/*
 * Encodes and decodes the shared-area sound transfers with GSM or a low-rate codec, and the
 * decoder takes its format from the first word. Encoder and decoder each create only the one codec
 * their format needs and keep it for their whole life, so codec state runs from buffer to buffer.
 * encodeTransfer and decodeTransfer wrap them for a whole transfer at once.
 */
#include "engine/sound/sound_transfer.h"

#include <algorithm>
#include <optional>

#include "engine/sound/gsm_codec.h"
#include "engine/sound/low_rate_codec.h"

namespace lexaro::sound {

namespace {

uint32_t firstWord(const uint8_t* data, size_t size) {
    // Fewer than four bytes read as 0, which matches neither marker, so such data is taken as 2400
    // bit/s.
    if (size < 4) return 0;
    return uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24);
}

LowRateMode lowRateMode(TransferFormat format) {
    return format == TransferFormat::LowRate2400 ? LowRateMode::Bps2400 : LowRateMode::Bps1400;
}

}  // namespace

size_t transferBlockBytes(TransferFormat format) { return transferEncodedBytes(format, kRecordBufferSamples); }

size_t transferMarkerBytes(TransferFormat format) {
    return format == TransferFormat::LowRate2400 ? 0 : kTransferMarkerBytes;
}

size_t writeTransferMarker(TransferFormat format, uint8_t* out) {
    if (format == TransferFormat::LowRate2400) return 0;
    uint32_t marker = format == TransferFormat::Gsm ? kGsmTransferMarker : kLowRate1400TransferMarker;
    // Stored low byte first, the order firstWord reads it back in.
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(marker >> (8 * i));
    return kTransferMarkerBytes;
}

size_t transferEncodedBytes(TransferFormat format, size_t samples) {
    if (format == TransferFormat::Gsm) return gsmEncodedBytes(samples);
    return lowRateEncodedBytes(lowRateMode(format), samples);
}

TransferFormat detectTransferFormat(const uint8_t* data, size_t size) {
    switch (firstWord(data, size)) {
    case kGsmTransferMarker:
        return TransferFormat::Gsm;
    case kLowRate1400TransferMarker:
        return TransferFormat::LowRate1400;
    default:
        return TransferFormat::LowRate2400;
    }
}

// ----- encoder

struct TransferEncoder::Codecs {
    std::optional<GsmCodec> gsm;
    std::optional<LowRateEncoder> lowRate;
};

TransferEncoder::TransferEncoder(TransferFormat format) : format_(format), codecs_(std::make_unique<Codecs>()) {
    if (format == TransferFormat::Gsm)
        codecs_->gsm.emplace();
    else
        codecs_->lowRate.emplace(lowRateMode(format));
}

TransferEncoder::~TransferEncoder() = default;

// A low-rate encoder counts as ready without any check; a GSM encoder is ready only when its codec
// reports kGsmOk.
bool TransferEncoder::ready() const { return codecs_->lowRate || codecs_->gsm->status() == kGsmOk; }

size_t TransferEncoder::encode(const int16_t* samples, size_t count, uint8_t* out, size_t capacity) {
    if (codecs_->lowRate) return codecs_->lowRate->encode(samples, count, out, capacity);
    size_t written = 0;
    // A GSM failure reports 0 bytes, whatever the codec left in written.
    return codecs_->gsm->encode(samples, count, out, capacity, &written) == kGsmOk ? written : 0;
}

std::vector<uint8_t> encodeTransfer(const int16_t* samples8k, size_t count, TransferFormat format) {
    size_t marker = transferMarkerBytes(format);
    // Sized to exactly the marker plus the encoded count, so with count 0 the result is the marker
    // alone, or empty for 2400 bit/s.
    std::vector<uint8_t> out(marker + transferEncodedBytes(format, count));
    writeTransferMarker(format, out.data());
    TransferEncoder encoder(format);
    if (count > 0 && encoder.encode(samples8k, count, out.data() + marker, out.size() - marker) == 0) return {};
    return out;
}

// ----- decoder

struct TransferDecoder::Codecs {
    std::optional<GsmCodec> gsm;
    std::optional<LowRateDecoder> lowRate;
};

// A null pointer becomes an empty transfer, which firstWord reads as 2400 bit/s without touching
// it and which is finished from the start.
TransferDecoder::TransferDecoder(const uint8_t* data, size_t size, bool postFilter)
    : data_(data),
      size_(data ? size : 0),
      format_(detectTransferFormat(data, size_)),
      codecs_(std::make_unique<Codecs>()) {
    // Decoding starts past the marker, so a transfer holding only a marker is finished at once.
    position_ = std::min(transferMarkerBytes(format_), size_);
    if (format_ == TransferFormat::Gsm) {
        codecs_->gsm.emplace();
    } else {
        codecs_->lowRate.emplace(lowRateMode(format_));
        codecs_->lowRate->setPostFilter(postFilter);
    }
}

TransferDecoder::~TransferDecoder() = default;

void TransferDecoder::nextBlock(std::vector<int16_t>& out) {
    out.clear();
    if (finished()) return;
    if (out.capacity() < kMaxBlockSamples) out.reserve(kMaxBlockSamples);
    // The last block takes what is left: GSM with 2000 bytes after the marker gives 1560 bytes,
    // then 440.
    size_t n = std::min(transferBlockBytes(format_), size_ - position_);
    const uint8_t* block = data_ + position_;
    // The position moves on before decoding, so a block that fails to decode is skipped rather
    // than tried again.
    position_ += n;
    if (codecs_->lowRate) {
        codecs_->lowRate->decode(block, n, out);
        return;
    }
    // A GSM tail shorter than a block plays as a shorter block; bytes that
    // do not fill a 65-byte frame pair are not sound.
    out.resize(gsmDecodedSamples(n));
    size_t written = 0;
    // For that 440-byte tail, six 65-byte frame pairs give 1920 samples at 320 each, and the other
    // 50 bytes are dropped; a failed decode gives an empty block.
    if (codecs_->gsm->decode(block, n, out.data(), out.size(), &written) != kGsmOk) written = 0;
    out.resize(written);
}

std::vector<int16_t> decodeTransfer(const uint8_t* data, size_t size, bool postFilter) {
    TransferDecoder decoder(data, size, postFilter);
    std::vector<int16_t> all, block;
    while (!decoder.finished()) {
        decoder.nextBlock(block);
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

}  // namespace lexaro::sound
