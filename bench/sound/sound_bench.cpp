// Costs of the engine's sound work per 0.96 s recording buffer: each
// transfer format's compression and decompression, reported as a real-time
// factor (seconds of sound handled per second), and the end-pointer's look
// at a listening block. The handheld did this work on a 400 MHz ARM core;
// here the budget is the 100 ms poll that handles one buffer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/sound/sound_transfer.h"

using namespace lexaro::sound;

namespace {

// Voiced-speech-like sound: a gliding pitch with formant-ish harmonics and
// some breath noise, so the vocoders do their full analysis.
std::vector<int16_t> speechLike(size_t n) {
    std::vector<int16_t> s(n);
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 300);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / 8000;
        double pitch = 110 + 30 * std::sin(2 * std::numbers::pi * 0.7 * t);
        phase += 2 * std::numbers::pi * pitch / 8000;
        double v = 0;
        for (int h = 1; h <= 25; ++h) v += std::sin(h * phase) * 3000 / h * (1 + std::cos(h * 0.4));
        s[i] = int16_t(std::clamp(v + noise(random), -32000.0, 32000.0));
    }
    return s;
}

const std::vector<int16_t>& sound() {
    static const auto s = speechLike(kRecordBufferSamples * 10);
    return s;
}

void realTime(benchmark::State& state) {
    state.counters["x_realtime"] = benchmark::Counter(double(kRecordBufferSamples) / kTransferSampleRate,
                                                       benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Encode(benchmark::State& state) {
    auto format = TransferFormat(state.range(0));
    TransferEncoder encoder(format);
    std::vector<uint8_t> out(transferBlockBytes(format));
    size_t at = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(encoder.encode(sound().data() + at, kRecordBufferSamples, out.data(), out.size()));
        at = (at + kRecordBufferSamples) % sound().size();
    }
    realTime(state);
}
BENCHMARK(BM_Encode)->Arg(int(TransferFormat::Gsm))->Arg(int(TransferFormat::LowRate2400))->Arg(int(TransferFormat::LowRate1400));

void BM_Decode(benchmark::State& state) {
    auto format = TransferFormat(state.range(0));
    auto bytes = encodeTransfer(sound().data(), sound().size(), format);
    std::vector<int16_t> block;
    auto decoder = std::make_unique<TransferDecoder>(bytes.data(), bytes.size(), state.range(1) != 0);
    for (auto _ : state) {
        if (decoder->finished()) {
            state.PauseTiming();
            decoder = std::make_unique<TransferDecoder>(bytes.data(), bytes.size(), state.range(1) != 0);
            state.ResumeTiming();
        }
        decoder->nextBlock(block);
        benchmark::DoNotOptimize(block.data());
    }
    realTime(state);
}
BENCHMARK(BM_Decode)
    ->Args({int(TransferFormat::Gsm), 0})
    ->Args({int(TransferFormat::LowRate2400), 0})
    ->Args({int(TransferFormat::LowRate2400), 1})
    ->Args({int(TransferFormat::LowRate1400), 0});

}  // namespace

BENCHMARK_MAIN();
