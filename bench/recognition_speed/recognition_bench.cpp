// Speed and memory of recognition: the front end per second of audio, the
// search over 10, 50 and 128 phrases on a 3-second utterance (per-state
// mixtures and tied Gaussians), the cost of one eight-component state with
// the processor's distance kernel and the plain loop, and the heap a whole
// recognition takes.
//
// Counters: "realtime" is seconds of audio per second of CPU; "peak_heap"
// the most heap bytes a recognition held at once beyond what was held
// before it (the fixed workspace is allocated before, when the engine starts).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "bench/recognition_speed/synthetic_models.h"
#include "engine/decoder/decoder.h"
#include "engine/decoder/phrase_net.h"
#include "engine/decoder/recognizer.h"
#include "engine/frontend/fullmfcc.h"
#include "engine/models/gaussian_distance.h"

namespace {

using namespace lexaro;

// Heap accounting for the memory benchmark.
std::atomic<int64_t> liveBytes{0};
std::atomic<int64_t> peakBytes{0};

void noteAllocation(int64_t bytes) {
    int64_t now = liveBytes.fetch_add(bytes) + bytes;
    int64_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

void BM_FrontEnd(benchmark::State& state) {
    const std::vector<int16_t> audio = bench::syntheticUtterance(3.0);
    engine::FullMFCC frontEnd;
    std::vector<int16_t> out(engine::FullMFCC::outputCapacity(static_cast<int>(audio.size())));
    for (auto _ : state) {
        int values = frontEnd.ComputeFeatures(audio.data(), static_cast<int>(audio.size()), out.data(),
                                              static_cast<int>(out.size()));
        benchmark::DoNotOptimize(values);
    }
    state.counters["realtime"] =
        benchmark::Counter(3.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrontEnd)->Unit(benchmark::kMillisecond);

// States of eight components drawn from 8000 Gaussians (about the shipped
// models' size) with values like real features, so the means come from the
// caches the way they do in a search.
void stateCost(benchmark::State& state, const engine::DistanceKernels& kernels) {
    constexpr int kGaussians = 8000, kComponents = 8;
    std::mt19937 random(5);
    auto draw = [&](int low, int high) { return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(random)); };
    std::vector<int16_t> means(kGaussians * engine::kScoredDimension), scales(means.size());
    for (size_t i = 0; i < means.size(); ++i) {
        const bool used = static_cast<int>(i % engine::kScoredDimension) < 39;
        means[i] = used ? draw(-4000, 4000) : 0;
        scales[i] = used ? draw(30, 3238) : 0;
    }
    std::vector<engine::MixtureComponent> components(kComponents * 4096);
    for (auto& c : components) c = {draw(0, 3000), draw(0, kGaussians - 1)};
    engine::ScoringFrame frame;
    for (int k = 0; k < 39; ++k) frame.values[k] = draw(-6000, 6000);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            kernels.bestHalved(&components[next], kComponents, means.data(), scales.data(), frame.values, true));
        next = (next + kComponents) % components.size();
    }
}
void BM_StateCost(benchmark::State& state) { stateCost(state, engine::distanceKernels()); }
void BM_StateCostPlain(benchmark::State& state) { stateCost(state, engine::plainDistanceKernels()); }
BENCHMARK(BM_StateCost);
BENCHMARK(BM_StateCostPlain);

void search(benchmark::State& state, bool tied) {
    const int phraseCount = static_cast<int>(state.range(0));
    auto models = bench::syntheticModels(tied);
    auto phrases = bench::syntheticPhrases(phraseCount);
    const std::vector<int16_t> audio = bench::syntheticUtterance(3.0);
    engine::FullMFCC frontEnd;
    engine::Decoder decoder;
    const int values = frontEnd.ComputeFeatures(audio.data(), static_cast<int>(audio.size()),
                                                decoder.featureBuffer(), engine::Decoder::featureCapacityValues());
    uint64_t extended = 0;
    for (auto _ : state) {
        auto net = engine::NetCreate(phraseCount + 1);
        for (int p = 0; p < phraseCount; ++p)
            engine::NetAddPhrase(*net, p, phrases[p].units.data(), static_cast<int>(phrases[p].units.size()),
                                 phrases[p].text);
        engine::DecoderSetModels(decoder, *net, *models);
        engine::DecoderReset(decoder);
        engine::DecoderRun(decoder, decoder.featureBuffer(), values);
        benchmark::DoNotOptimize(decoder.results().data());
        extended = decoder.statistics().extended;
    }
    state.counters["frames"] = values / 39;
    state.counters["hypotheses"] = static_cast<double>(extended);
    state.counters["realtime"] = benchmark::Counter(3.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Search(benchmark::State& state) { search(state, false); }
void BM_SearchTied(benchmark::State& state) { search(state, true); }
BENCHMARK(BM_Search)->Arg(10)->Arg(50)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTied)->Arg(10)->Arg(50)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_RecognitionPeakMemory(benchmark::State& state) {
    const int phraseCount = static_cast<int>(state.range(0));
    auto models = bench::syntheticModels(false);
    auto phrases = bench::syntheticPhrases(phraseCount);
    const std::vector<int16_t> audio = bench::syntheticUtterance(3.0);
    std::vector<engine::RecognitionPhrase> list;
    for (int p = 0; p < phraseCount; ++p)
        list.push_back({p, phrases[p].text, static_cast<uint32_t>(p)});
    auto transcribe = [&](std::string_view text, bool) {
        int index = std::atoi(std::string(text.substr(7)).c_str());
        return engine::TranscribedPhrase{phrases[index].units, std::string(text), false};
    };
    const int64_t before = liveBytes.load();
    engine::Recognizer recognizer(*models, *models, transcribe);
    const int64_t workspace = liveBytes.load() - before;
    recognizer.recognise(audio, true, list, engine::RecognitionMode::Default);  // buffers reach their size
    int64_t peak = 0;
    for (auto _ : state) {
        const int64_t held = liveBytes.load();
        peakBytes.store(held);
        auto outcome = recognizer.recognise(audio, true, list, engine::RecognitionMode::Default);
        benchmark::DoNotOptimize(outcome.ranking.data());
        peak = peakBytes.load() - held;
    }
    state.counters["peak_heap"] = static_cast<double>(peak);
    state.counters["recognizer_heap"] = static_cast<double>(workspace);
}
BENCHMARK(BM_RecognitionPeakMemory)->Arg(128)->Unit(benchmark::kMillisecond);

}  // namespace

// The replaced global allocation functions keep each block's size in front
// of it; GCC cannot see that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    void* p = std::malloc(size + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = size;
    noteAllocation(static_cast<int64_t>(size));
    return static_cast<char*>(p) + 16;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
    if (!p) return;
    char* block = static_cast<char*>(p) - 16;
    liveBytes.fetch_sub(static_cast<int64_t>(*reinterpret_cast<std::size_t*>(block)));
    std::free(block);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

BENCHMARK_MAIN();
