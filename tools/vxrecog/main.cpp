// vxrecog: the engine's recogniser on WAV files, for pack authors and
// benchmarks. Same front end, models, dictionary, transcription and
// decoder as the engine; the data from the program's folder or --data.
//
//   vxrecog [--data DIR] [--mode default|ranked|alt] [--listening] --phrases FILE WAV...
//
// FILE: one phrase per line (UTF-8); the first line has index 0.
// Each WAV: 16 kHz, 16-bit, mono. Recognised as a push-to-talk recording
// (the engine's hold mode: under one second is a short hold and nothing is
// recognised), or with --listening as an utterance of the hands-free
// listening capture (no minimum length).
//
// Per WAV one line of tab-separated fields: the path as given, the index of
// the best phrase (-1 when none ranked), 1 accepted or 0 rejected, the best
// cost, the CPU milliseconds of front end and search, the best phrase's
// text. Exit 0 when every file was processed, 2 on bad arguments, missing
// data or a WAV that is not 16 kHz 16-bit mono (the other files are still
// processed).

#include <time.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/decoder/recognizer.h"
#include "engine/dictionary/phrase_transcriber.h"
#include "engine/sound/wav_file.h"
#include "platform/device_root.h"
#include "tools/common/file_message.h"
#include "tools/vxrecog/phrase_file.h"
#include "tools/vxrecog/recogniser_data.h"

namespace {

using namespace lexaro;

constexpr size_t kMaxPhrases = 3000;  // the decoder ranks at most this many

int usage() {
    std::fprintf(stderr,
                 "usage: vxrecog [--data DIR] [--mode default|ranked|alt] [--listening] --phrases FILE WAV...\n");
    return 2;
}

int badArgument(const std::string& problem) {
    std::fprintf(stderr, "vxrecog: %s\n", problem.c_str());
    return usage();
}

double cpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path data = platform::programDir();
    std::string phraseFile;
    engine::RecognitionMode mode = engine::RecognitionMode::Default;
    bool holdMode = true;
    std::vector<std::string> wavs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 < argc) return argv[++i];
            std::fprintf(stderr, "vxrecog: %s needs a value\n", arg.c_str());
            return nullptr;
        };
        if (arg == "--data") {
            const char* v = value();
            if (!v) return usage();
            data = v;
        } else if (arg == "--phrases") {
            const char* v = value();
            if (!v) return usage();
            phraseFile = v;
        } else if (arg == "--mode") {
            const char* v = value();
            if (!v) return usage();
            std::string m = v;
            if (m == "default") mode = engine::RecognitionMode::Default;
            else if (m == "ranked") mode = engine::RecognitionMode::Ranked;
            else if (m == "alt") mode = engine::RecognitionMode::AlternativeModels;
            else return badArgument("--mode takes default, ranked or alt, not '" + m + "'");
        } else if (arg == "--help") {
            usage();
            return 0;
        } else if (arg == "--listening") {
            holdMode = false;
        } else if (arg.starts_with("--")) {
            return badArgument("unknown option '" + arg + "'");
        } else {
            wavs.push_back(arg);
        }
    }
    if (phraseFile.empty()) return badArgument("--phrases is missing");
    if (wavs.empty()) return badArgument("no WAV file given");

    std::string error;
    auto phrases = vxrecog::readPhraseFile(phraseFile, &error);
    if (!phrases) {
        std::fprintf(stderr, "vxrecog: %s\n", error.c_str());
        return 2;
    }
    if (phrases->size() > kMaxPhrases) {
        std::fprintf(stderr, "vxrecog: %s: more than %zu phrases\n", phraseFile.c_str(), kMaxPhrases);
        return 2;
    }
    auto loaded = vxrecog::loadRecogniserData(
        data, mode == engine::RecognitionMode::AlternativeModels, &error, [](const std::string& problem) {
            std::fprintf(stderr, "vxrecog: no letter-to-sound model (%s): in the ranked mode missing words fail\n",
                         problem.c_str());
        });
    if (!loaded) {
        std::fprintf(stderr, "vxrecog: %s\n", error.c_str());
        return 2;
    }

    engine::PhraseTranscriber transcriber(loaded->dictionary.get(), *loaded->letterToSound);
    engine::Recognizer recognizer(*loaded->firstSet, loaded->second(), [&](std::string_view text, bool ranked) {
        return transcriber.transcribe(text, ranked);
    });
    std::vector<engine::RecognitionPhrase> list;
    for (size_t i = 0; i < phrases->size(); ++i)
        list.push_back({static_cast<int>(i), (*phrases)[i].oem, static_cast<uint32_t>(i)});

    int status = 0;
    for (const std::string& wav : wavs) {
        std::string wavError;
        auto sound = sound::readWav(wav, &wavError);
        if (sound && (sound->sampleRate != 16000 || sound->channels != 1))
            wavError = "the sound is " + std::to_string(sound->sampleRate) + " Hz with " +
                       std::to_string(sound->channels) + " channel(s), not 16000 Hz mono";
        if (!sound || !wavError.empty()) {
            std::string why = toolcommon::fileMessage(wav, wavError.empty() ? "not a 16-bit PCM WAV file" : wavError);
            std::fprintf(stderr, "vxrecog: %s\n", why.c_str());
            status = 2;
            continue;
        }
        const double start = cpuMilliseconds();
        engine::RecognitionOutcome outcome = recognizer.recognise(sound->samples, holdMode, list, mode);
        const double spent = cpuMilliseconds() - start;
        const int best = outcome.bestTableIndex();
        std::printf("%s\t%d\t%d\t%u\t%.1f\t%s\n", wav.c_str(), best, outcome.accepted() ? 1 : 0, outcome.bestCost(),
                    spent, best >= 0 ? (*phrases)[best].utf8.c_str() : "");
        std::fflush(stdout);
    }
    return status;
}
