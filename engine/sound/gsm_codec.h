#pragma once
// GSM 6.10 in its WAV #49 packing: blocks of 65 bytes holding two frames,
// 320 samples of 8000 Hz sound. The conversions find their codec among the
// device's compression drivers, as the handheld's compression manager did,
// and report its result codes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace lexaro::sound {

constexpr int kGsmOk = 0;
constexpr int kGsmNoDriver = 6;
constexpr int kGsmOutputTooSmall = 7;  // output buffer missing or too small

constexpr size_t kGsmBlockSamples = 320;
constexpr size_t kGsmBlockBytes = 65;

// A compression driver of the device.
struct CompressionDriver {
    uint16_t productId = 0;
    const char* name = "";
};
constexpr uint16_t kGsm610ProductId = 36;

// The drivers this device offers: the GSM 6.10 codec.
std::span<const CompressionDriver> installedCompressionDrivers();

// Bytes for `samples` samples: whole blocks, a last partial block padded
// with silence.
constexpr size_t gsmEncodedBytes(size_t samples) {
    return (samples + kGsmBlockSamples - 1) / kGsmBlockSamples * kGsmBlockBytes;
}
// Samples from `bytes` bytes: whole blocks only.
constexpr size_t gsmDecodedSamples(size_t bytes) { return bytes / kGsmBlockBytes * kGsmBlockSamples; }

// An encoder and a decoder whose state runs on from call to call, so that a
// recording converted buffer by buffer sounds as one.
class GsmCodec {
public:
    explicit GsmCodec(std::span<const CompressionDriver> drivers = installedCompressionDrivers());
    ~GsmCodec();
    GsmCodec(const GsmCodec&) = delete;
    GsmCodec& operator=(const GsmCodec&) = delete;

    // kGsmNoDriver when the device has no GSM 6.10 driver.
    int status() const { return status_; }

    // Encodes `count` samples into `out`; `written` receives the bytes.
    int encode(const int16_t* samples, size_t count, uint8_t* out, size_t capacity, size_t* written);
    // Decodes the whole blocks of `bytes`; `written` receives the samples.
    int decode(const uint8_t* bytes, size_t count, int16_t* out, size_t capacity, size_t* written);

private:
    struct State;
    std::unique_ptr<State> state_;
    int status_ = kGsmNoDriver;
};

// One conversion on its own, from a fresh codec state.
int gsmEncode(const int16_t* samples, size_t count, uint8_t* out, size_t capacity, size_t* written,
              std::span<const CompressionDriver> drivers = installedCompressionDrivers());
int gsmDecode(const uint8_t* bytes, size_t count, int16_t* out, size_t capacity, size_t* written,
              std::span<const CompressionDriver> drivers = installedCompressionDrivers());

}  // namespace lexaro::sound
