// Speed of the shipped dictionary: loading r.phs, word lookups, phrase
// transcription and letter-to-sound conversion. Run from build/bench; the
// data comes from build/bin.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/dictionary/letter_to_sound.h"
#include "engine/dictionary/phrase_transcriber.h"
#include "engine/dictionary/phs_dictionary.h"
#include "engine/dictionary/unit_inventory.h"

namespace {

using namespace lexaro::engine;

// Follows /proc/self/exe, which exists on Linux, and goes up two folders, so a program in
// build/bench finds its data in build/bin whatever the working directory.
std::filesystem::path dataDir() {
    static const std::filesystem::path dir =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
    return dir;
}

// Loaded on first use and kept for the process, so the lookup benchmarks do not time the load.
const PhsDictionary& dictionary() {
    static PhsDictionaryPtr dict = PhsLoad(dataDir() / "r.phs");
    return *dict;
}

const LetterToSound& letterToSound() {
    // Built once; the unit inventory is loaded first because the letter-to-sound model is loaded
    // against it.
    static std::unique_ptr<LetterToSound> lts = [] {
        std::string error;
        auto units = UnitInventory::load(dataDir() / "units.txt", &error);
        return LetterToSound::load(dataDir() / "p.dat", *units, &error);
    }();
    return *lts;
}

// Cycled by TranscribeWord so successive iterations look up different entries, one of them
// capitalised.
const char* const kWords[] = {"where", "is", "the", "railway", "station", "how", "much", "does", "it", "cost",
                              "Thank", "you", "understand", "please", "ticket", "airport", "hotel", "breakfast"};

void LoadDictionary(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PhsLoad(dataDir() / "r.phs"));
}
BENCHMARK(LoadDictionary)->Unit(benchmark::kMillisecond);

void TranscribeWord(benchmark::State& state) {
    const PhsDictionary& dict = dictionary();
    size_t i = 0;
    // The modulo wraps i through kWords, so any iteration count stays in range.
    for (auto _ : state) benchmark::DoNotOptimize(PhsTranscribeWord(&dict, kWords[i++ % std::size(kWords)], false));
}
BENCHMARK(TranscribeWord);

void TranscribePhrase(benchmark::State& state) {
    PhraseTranscriber transcriber(&dictionary(), nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(transcriber.transcribe("Where is the railway station?", false));
}
BENCHMARK(TranscribePhrase);

void LetterToSoundWord(benchmark::State& state) {
    const LetterToSound& lts = letterToSound();
    const char* const words[] = {"Flurbing", "Talvenor", "smartphone", "Kickoff", "Lexaro", "googling"};
    size_t i = 0;
    // The words are cycled the same way as kWords.
    for (auto _ : state) benchmark::DoNotOptimize(lts.units(words[i++ % std::size(words)]));
}
BENCHMARK(LetterToSoundWord)->Unit(benchmark::kMicrosecond);

void LoadLetterToSound(benchmark::State& state) {
    std::string error;
    auto units = UnitInventory::load(dataDir() / "units.txt", &error);
    // The inventory is loaded once outside the loop, so only the model load is timed.
    for (auto _ : state) benchmark::DoNotOptimize(LetterToSound::load(dataDir() / "p.dat", *units, &error));
}
BENCHMARK(LoadLetterToSound)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
