#include "engine/sound/gsm_codec.h"

#include <gsm.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace lexaro::sound {

namespace {

constexpr size_t kFrameSamples = 160;
// In WAV #49 packing the first frame of a block takes 32.5 bytes; the
// encoder writes it at the block's start and the second frame from byte 32,
// sharing the middle byte, while the decoder reads the second frame from
// byte 33 (the shared half byte is kept in its state).
constexpr size_t kSecondFrameEncodeOffset = 32;
constexpr size_t kSecondFrameDecodeOffset = 33;

gsm openWav49() {
    gsm g = gsm_create();
    if (!g) return nullptr;
    int on = 1;
    gsm_option(g, GSM_OPT_WAV49, &on);
    return g;
}

bool hasGsmDriver(std::span<const CompressionDriver> drivers) {
    return std::any_of(drivers.begin(), drivers.end(),
                       [](const CompressionDriver& d) { return d.productId == kGsm610ProductId; });
}

}  // namespace

std::span<const CompressionDriver> installedCompressionDrivers() {
    static const std::array<CompressionDriver, 1> drivers{{{kGsm610ProductId, "GSM 6.10"}}};
    return drivers;
}

struct GsmCodec::State {
    gsm encoder = nullptr;
    gsm decoder = nullptr;
    ~State() {
        if (encoder) gsm_destroy(encoder);
        if (decoder) gsm_destroy(decoder);
    }
};

GsmCodec::GsmCodec(std::span<const CompressionDriver> drivers) {
    if (!hasGsmDriver(drivers)) return;
    auto state = std::make_unique<State>();
    state->encoder = openWav49();
    state->decoder = openWav49();
    if (!state->encoder || !state->decoder) return;
    state_ = std::move(state);
    status_ = kGsmOk;
}

GsmCodec::~GsmCodec() = default;

int GsmCodec::encode(const int16_t* samples, size_t count, uint8_t* out, size_t capacity, size_t* written) {
    if (written) *written = 0;
    if (!state_) return status_;
    size_t need = gsmEncodedBytes(count);
    if (!out || capacity < need) return kGsmOutputTooSmall;
    gsm_signal frame[kGsmBlockSamples];
    for (size_t block = 0; block * kGsmBlockSamples < count; ++block) {
        size_t start = block * kGsmBlockSamples;
        size_t n = std::min(kGsmBlockSamples, count - start);
        std::memcpy(frame, samples + start, n * sizeof(int16_t));
        std::fill(frame + n, frame + kGsmBlockSamples, gsm_signal(0));
        uint8_t* dest = out + block * kGsmBlockBytes;
        gsm_encode(state_->encoder, frame, dest);
        gsm_encode(state_->encoder, frame + kFrameSamples, dest + kSecondFrameEncodeOffset);
    }
    if (written) *written = need;
    return kGsmOk;
}

int GsmCodec::decode(const uint8_t* bytes, size_t count, int16_t* out, size_t capacity, size_t* written) {
    if (written) *written = 0;
    if (!state_) return status_;
    size_t need = gsmDecodedSamples(count);
    if (!out || capacity < need) return kGsmOutputTooSmall;
    uint8_t block[kGsmBlockBytes];
    for (size_t b = 0; b < count / kGsmBlockBytes; ++b) {
        // libgsm takes non-const input; decode from a copy.
        std::memcpy(block, bytes + b * kGsmBlockBytes, kGsmBlockBytes);
        int16_t* dest = out + b * kGsmBlockSamples;
        // A corrupt frame decodes to something: the decoder reports errors
        // only for frames of the native packing, which we never read.
        gsm_decode(state_->decoder, block, dest);
        gsm_decode(state_->decoder, block + kSecondFrameDecodeOffset, dest + kFrameSamples);
    }
    if (written) *written = need;
    return kGsmOk;
}

int gsmEncode(const int16_t* samples, size_t count, uint8_t* out, size_t capacity, size_t* written,
              std::span<const CompressionDriver> drivers) {
    GsmCodec codec(drivers);
    return codec.encode(samples, count, out, capacity, written);
}

int gsmDecode(const uint8_t* bytes, size_t count, int16_t* out, size_t capacity, size_t* written,
              std::span<const CompressionDriver> drivers) {
    GsmCodec codec(drivers);
    return codec.decode(bytes, count, out, capacity, written);
}

}  // namespace lexaro::sound
