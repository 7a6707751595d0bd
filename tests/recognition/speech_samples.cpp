/*
 * Produces test speech by running espeak-ng or flite to write a WAV file, converting it with sox
 * to 16 kHz mono 16-bit signed samples, and reading it back. It only returns samples whose rate
 * and channel count match. Tool availability is checked by scanning PATH. Padding adds low,
 * reproducible noise around the speech.
 */
#include "tests/recognition/speech_samples.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <random>

#include "engine/sound/wav_file.h"
#include "tests/recognition/run_program.h"

namespace lexaro::engine::test {

namespace {

namespace fs = std::filesystem;

// The tools' captured output goes under `folder/logs`. Success means exit code 0.
bool run(const std::vector<std::string>& args, const fs::path& folder) {
    return runProgram(args, folder / "logs").exitCode == 0;
}

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all = path;
    size_t start = 0;
    // The `<=` bound lets an empty trailing entry be tried: for "/usr/bin:", it checks
    // "/usr/bin/sox" and then plain "sox".
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        fs::path candidate = fs::path(all.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Non-alphanumeric characters become '_'. For example, "go back" in flite's awb gives
// "flite-awb-go_back.wav". The same voice and text always map to the same file, which each call
// overwrites.
std::string fileName(const std::string& text, const SpeechVoice& voice) {
    std::string name = voice.label() + "-";
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + ".wav";
}

}  // namespace

std::string SpeechVoice::label() const {
    // espeak labels include the rate, flite labels only the voice name. Any '+' becomes '_', so
    // en-us+m3 at 165 gives "espeak-en-us_m3-165".
    std::string base = engine == Engine::Espeak ? "espeak-" + name + "-" + std::to_string(rate) : "flite-" + name;
    for (char& c : base)
        if (c == '+') c = '_';
    return base;
}

bool speechToolsAvailable() { return onPath("espeak-ng") && onPath("flite") && onPath("sox"); }

std::optional<std::vector<int16_t>> synthesise(const std::string& text, const SpeechVoice& voice,
                                               const fs::path& folder, fs::path* wavPath) {
    fs::create_directories(folder);
    const fs::path raw = folder / ("raw-" + fileName(text, voice));
    const fs::path wav = folder / fileName(text, voice);
    bool made = voice.engine == SpeechVoice::Engine::Espeak
                    ? run({"espeak-ng", "-v", voice.name, "-s", std::to_string(voice.rate), "-w", raw.string(), text},
                          folder)
                    : run({"flite", "-voice", voice.name, "-t", text, "-o", raw.string()}, folder);
    // -D: no dither, so that the same text always gives the same samples.
    if (!made || !run({"sox", "-D", raw.string(), "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer",
                       wav.string()},
                      folder))
        return std::nullopt;
    std::string error;
    auto data = sound::readWav(wav, &error);
    // A WAV that sox did not turn into 16 kHz mono is treated as a failed synthesis.
    if (!data || data->sampleRate != 16000 || data->channels != 1) return std::nullopt;
    if (wavPath) *wavPath = wav;
    return data->samples;
}

std::vector<int16_t> padded(const std::vector<int16_t>& speech, int samplesBefore, int samplesAfter,
                            int noiseAmplitude) {
    // The noise is seeded from the speech length, so the same input always gets the same noise.
    std::mt19937 random(static_cast<unsigned>(speech.size()));
    std::uniform_int_distribution<int> noise(-noiseAmplitude, noiseAmplitude);
    std::vector<int16_t> out;
    out.reserve(speech.size() + samplesBefore + samplesAfter);
    for (int i = 0; i < samplesBefore; ++i) out.push_back(static_cast<int16_t>(noise(random)));
    // Clamping keeps the sum within int16: 32767 + 40 would otherwise wrap to a negative sample.
    for (int16_t s : speech) out.push_back(static_cast<int16_t>(std::clamp(s + noise(random), -32768, 32767)));
    for (int i = 0; i < samplesAfter; ++i) out.push_back(static_cast<int16_t>(noise(random)));
    return out;
}

}  // namespace lexaro::engine::test
