// amtrain: trains the engine's acoustic models ("cd.hmm", "cd1.hmm") and
// the context-dependent rows of the unit table from synthetic speech.
//
//   amtrain --units data/engine/units.txt --lexicon cmudict-en-us.dict
//           [--lexicon extra.dict] --sentences data/training/sentences.txt
//           --phrasebook data/phrasebook/source --commands data/training/commands.txt
//           --out DIR [--cache FILE] [--seed N] [--threads N]
//   amtrain --evaluate MODELDIR --lexicon FILE... --list FILE...
//
// See data/training/README.md for the full command the shipped models
// were made with.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/amtrain/evaluation.h"
#include "tools/amtrain/training_pipeline.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: amtrain --units FILE --lexicon FILE [--lexicon FILE...] [--sentences FILE...]\n"
                 "               [--phrasebook DIR] [--commands FILE...] --out DIR [--cache FILE]\n"
                 "               [--seed N] [--threads N] [--sentence-copies N] [--phrase-copies N]\n"
                 "               [--command-copies N] [--max-sentences N] [--mixtures N] [--units-max N]\n"
                 "               [--codebook N] [--frames-per-gaussian N] [--variance-floor SHARE]\n"
                 "               [--independent-only] [--independent-mixture-file] [--dependent-mixtures N]\n"
                 "               [--espeak-only] [--without-rms] [--no-augmentation] [--no-check]\n"
                 "       amtrain --evaluate MODELDIR --lexicon FILE... --list FILE... [--copies N]\n"
                 "               [--voices held-out|rms]\n");
}

}  // namespace

namespace {

void printLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// amtrain --evaluate DIR --lexicon FILE... --list FILE...
int evaluate(int argc, char** argv) {
    lexaro::amtrain::EvaluationOptions o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--evaluate") o.modelFolder = argv[i + 1];
        else if (a == "--lexicon") o.lexicons.push_back(argv[i + 1]);
        else if (a == "--list") o.lists.push_back(argv[i + 1]);
        else if (a == "--copies") o.copies = std::max(1, std::stoi(argv[i + 1]));
        else if (a == "--voices" && std::string(argv[i + 1]) == "rms") o.voices = lexaro::amtrain::VoicePool::rmsOnly();
        else if (a == "--voices" && std::string(argv[i + 1]) == "held-out") o.voices = lexaro::amtrain::VoicePool::heldOut();
        else {
            usage();
            return 2;
        }
    }
    std::string error;
    if (!lexaro::amtrain::runEvaluation(o, printLine, &error)) {
        std::fprintf(stderr, "amtrain: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--evaluate") == 0) return evaluate(argc, argv);
    lexaro::amtrain::TrainingOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--units") o.unitTable = value();
        else if (a == "--lexicon") o.lexicons.push_back(value());
        else if (a == "--sentences") o.sentenceFiles.push_back(value());
        else if (a == "--phrasebook") o.phrasebookFolder = value();
        else if (a == "--commands") o.commandFiles.push_back(value());
        else if (a == "--out") o.outputFolder = value();
        else if (a == "--cache") o.cacheFile = value();
        else if (a == "--seed") o.seed = std::stoull(value());
        else if (a == "--threads") o.threads = std::max(1, std::stoi(value()));
        else if (a == "--sentence-copies") o.sentenceRenditions = std::stoi(value());
        else if (a == "--phrase-copies") o.phraseRenditions = std::stoi(value());
        else if (a == "--command-copies") o.commandRenditions = std::stoi(value());
        else if (a == "--max-sentences") o.maxSentences = std::stoi(value());
        else if (a == "--mixtures") o.independentMixtures = std::stoi(value());
        else if (a == "--pause-mixtures") o.pauseMixtures = std::stoi(value());
        else if (a == "--units-max") o.maxUnits = std::stoi(value());
        else if (a == "--codebook") o.codebookSize = std::stoi(value());
        else if (a == "--frames-per-gaussian") o.framesPerGaussian = std::stod(value());
        else if (a == "--variance-floor") o.varianceFloorShare = std::stod(value());
        else if (a == "--independent-only") o.contextDependent = false;
        else if (a == "--dependent-mixture-file") o.contextFreeMixtureFile = false;
        else if (a == "--independent-mixture-file") o.contextFreeMixtureFile = true;
        else if (a == "--dependent-mixtures") o.dependentMixtures = std::stoi(value());
        else if (a == "--espeak-only") o.voices = lexaro::amtrain::VoicePool::espeakOnly();
        else if (a == "--without-rms") o.voices = lexaro::amtrain::VoicePool::withoutRms();
        else if (a == "--no-augmentation") o.augmentation = false;
        else if (a == "--no-check") o.checkHeldOut = false;
        else {
            usage();
            return 2;
        }
    }
    if (o.unitTable.empty() || o.lexicons.empty() || o.outputFolder.empty()) {
        usage();
        return 2;
    }
    std::string error;
    bool ok = lexaro::amtrain::runTraining(o, printLine, &error);
    if (!ok) {
        std::fprintf(stderr, "amtrain: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
