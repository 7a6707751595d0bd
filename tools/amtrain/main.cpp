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

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "tools/amtrain/evaluation.h"
#include "tools/amtrain/training_pipeline.h"
#include "tools/common/number_text.h"
#include "tools/common/output_folder.h"

namespace {

// Prints the usage text for both the training and the evaluation form to stderr.
void usage() {
    std::fprintf(stderr,
                 "usage: amtrain --units FILE --lexicon FILE [--lexicon FILE...] [--sentences FILE...]\n"
                 "               [--phrasebook DIR] [--commands FILE...] --out DIR [--cache FILE]\n"
                 "               [--seed N] [--threads N] [--sentence-copies N] [--phrase-copies N]\n"
                 "               [--command-copies N] [--max-sentences N] [--mixtures N] [--pause-mixtures N]\n"
                 "               [--units-max N] [--codebook N] [--frames-per-gaussian N] [--variance-floor SHARE]\n"
                 "               [--independent-only] [--independent-mixture-file | --dependent-mixture-file]\n"
                 "               [--dependent-mixtures N] [--phone-states PHONE=N,...]\n"
                 "               [--espeak-only] [--without-rms] [--no-augmentation] [--no-check]\n"
                 "       amtrain --evaluate MODELDIR --lexicon FILE... --list FILE... [--copies N]\n"
                 "               [--voices held-out|held-out-women|rms|rms-raised] [--errors]\n");
}

// Bad arguments name the problem in one line, then show the usage; a typo
// in a number must not end the program on an uncaught exception.
[[noreturn]] void badArguments(const std::string& problem) {
    // The problem goes first so that it is not lost below the usage text. The exit code 2 sets bad
    // arguments apart from the code 1 used for run failures.
    std::fprintf(stderr, "amtrain: %s\n", problem.c_str());
    usage();
    std::exit(2);
}

// A whole number of at least `lowest` (INT_MIN: any).
int wholeNumber(const std::string& option, const std::string& text, int lowest) {
    // Both a text that does not parse and a number below `lowest` end the program here. For
    // example, "--mixtures 0" is rejected because its lowest value is 1.
    int number = 0;
    if (!lexaro::toolcommon::parseNumber(text, number) || number < lowest) {
        // With INT_MIN, the message names no range, since any parsed number passes.
        std::string range = lowest == INT_MIN ? "" : " from " + std::to_string(lowest) + " up";
        badArguments(option + " takes a whole number" + range + ", not '" + text + "'");
    }
    return number;
}

uint64_t seedNumber(const std::string& option, const std::string& text) {
    // Any value that parses as a uint64_t is taken, so the seed has no upper bound apart from the
    // type's.
    uint64_t number = 0;
    if (!lexaro::toolcommon::parseNumber(text, number))
        badArguments(option + " takes a whole number from 0 up, not '" + text + "'");
    return number;
}

// "B=2,D=2": states per phone name; the pipeline checks the names and counts.
std::map<std::string, int> phoneStates(const std::string& option, const std::string& text) {
    std::map<std::string, int> out;
    // The loop runs while start <= size, so a trailing comma or empty text produces an empty item,
    // which has no '=' and is rejected. Tracing "B=2,D=2": the first item is "B=2" (end 3) and
    // start becomes 4. The next find fails, so end is clamped to 7, the item is "D=2", and start
    // becomes 8 and stops the loop.
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, end - start);
        const size_t equals = item.find('=');
        int states = 0;
        // An item starting with '=' (no phone name), an item without '=', or a count that does not
        // parse is rejected.
        if (equals == 0 || equals == std::string::npos ||
            !lexaro::toolcommon::parseNumber(item.substr(equals + 1), states))
            badArguments(option + " takes PHONE=STATES pairs separated by commas, not '" + item + "'");
        // A phone named twice keeps its last count.
        out[item.substr(0, equals)] = states;
        start = end + 1;
    }
    return out;
}

// A decimal number that `fits`; `expected` says which ones do.
template <typename Fits>
double decimalNumber(const std::string& option, const std::string& text, const char* expected, Fits fits) {
    // `fits` holds each option's own range. For example, --variance-floor takes [0, 1) and
    // --frames-per-gaussian takes (0, 1e9).
    double number = 0;
    if (!lexaro::toolcommon::parseNumber(text, number) || !fits(number))
        badArguments(option + " takes " + expected + ", not '" + text + "'");
    return number;
}

}  // namespace

namespace {

void printLine(const std::string& line) {
    // Flushing after each line makes progress appear at once even when stdout is a pipe or a file.
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// amtrain --evaluate DIR --lexicon FILE... --list FILE...
int evaluate(int argc, char** argv) {
    lexaro::amtrain::EvaluationOptions o;
    // Scanning starts at argv[1], so the leading --evaluate is read as an ordinary option, and its
    // value becomes the model folder.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            usage();
            return 0;
        }
        if (a == "--errors") {
            o.listErrors = true;
            continue;
        }
        // The only option that takes no value, --errors, is handled above. Every other name must
        // take a value, so an unknown name is rejected before a value is read.
        if (a != "--evaluate" && a != "--lexicon" && a != "--list" && a != "--copies" && a != "--voices")
            badArguments("unknown option '" + a + "'");
        if (i + 1 >= argc) badArguments(a + " needs a value");
        std::string v = argv[++i];
        if (a == "--evaluate") o.modelFolder = v;
        else if (a == "--lexicon") o.lexicons.push_back(v);
        else if (a == "--list") o.lists.push_back(v);
        else if (a == "--copies") o.copies = std::max(1, wholeNumber(a, v, INT_MIN));
        else if (v == "rms") o.voices = lexaro::amtrain::VoicePool::rmsOnly();
        else if (v == "rms-raised") o.voices = lexaro::amtrain::VoicePool::rmsRaised();
        else if (v == "held-out") o.voices = lexaro::amtrain::VoicePool::heldOut();
        else if (v == "held-out-women") o.voices = lexaro::amtrain::VoicePool::heldOutWomen();
        else badArguments("--voices takes held-out, held-out-women, rms or rms-raised, not '" + v + "'");
    }
    std::string error;
    // Whether the folder, lexicons and lists are given is not checked here. The run reports any
    // failure through `error`, which is printed with exit code 1.
    if (!lexaro::amtrain::runEvaluation(o, printLine, &error)) {
        std::fprintf(stderr, "amtrain: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Evaluation is chosen only when --evaluate is the first argument. Otherwise every argument is
    // parsed as a training option, where --evaluate is unknown.
    if (argc > 1 && std::strcmp(argv[1], "--evaluate") == 0) return evaluate(argc, argv);
    lexaro::amtrain::TrainingOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The value is read from the next argument, and `i` is advanced past it so the loop does
        // not read that value as an option. A missing value ends the program through badArguments.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) badArguments(a + " needs a value");
            return argv[++i];
        };
        // Options that take a single value keep the last one given. --lexicon, --sentences and
        // --commands append instead, so they can be repeated.
        if (a == "--units") o.unitTable = value();
        else if (a == "--lexicon") o.lexicons.push_back(value());
        else if (a == "--sentences") o.sentenceFiles.push_back(value());
        else if (a == "--phrasebook") o.phrasebookFolder = value();
        else if (a == "--commands") o.commandFiles.push_back(value());
        else if (a == "--out") o.outputFolder = value();
        else if (a == "--cache") o.cacheFile = value();
        else if (a == "--seed") o.seed = seedNumber(a, value());
        else if (a == "--threads") o.threads = std::max(1, wholeNumber(a, value(), INT_MIN));
        else if (a == "--sentence-copies") o.sentenceRenditions = wholeNumber(a, value(), 0);
        else if (a == "--phrase-copies") o.phraseRenditions = wholeNumber(a, value(), 0);
        else if (a == "--command-copies") o.commandRenditions = wholeNumber(a, value(), 0);
        else if (a == "--max-sentences") o.maxSentences = wholeNumber(a, value(), 0);
        else if (a == "--mixtures") o.independentMixtures = wholeNumber(a, value(), 1);
        else if (a == "--pause-mixtures") o.pauseMixtures = wholeNumber(a, value(), 1);
        else if (a == "--units-max") o.maxUnits = wholeNumber(a, value(), 1);
        else if (a == "--codebook") o.codebookSize = wholeNumber(a, value(), 1);
        else if (a == "--frames-per-gaussian")
            o.framesPerGaussian =
                decimalNumber(a, value(), "a number above 0", [](double x) { return x > 0 && x < 1e9; });
        else if (a == "--variance-floor")
            o.varianceFloorShare =
                decimalNumber(a, value(), "a share from 0 to below 1", [](double x) { return x >= 0 && x < 1; });
        else if (a == "--independent-only") o.contextDependent = false;
        else if (a == "--dependent-mixture-file") o.contextFreeMixtureFile = false;
        else if (a == "--independent-mixture-file") o.contextFreeMixtureFile = true;
        else if (a == "--dependent-mixtures") o.dependentMixtures = wholeNumber(a, value(), 1);
        else if (a == "--phone-states") o.phoneStates = phoneStates(a, value());
        else if (a == "--espeak-only") o.voices = lexaro::amtrain::VoicePool::espeakOnly();
        else if (a == "--without-rms") o.voices = lexaro::amtrain::VoicePool::withoutRms();
        else if (a == "--no-augmentation") o.augmentation = false;
        else if (a == "--no-check") o.checkHeldOut = false;
        else if (a == "--help") {
            usage();
            return 0;
        } else badArguments("unknown option '" + a + "'");
    }
    // Only the unit table, a lexicon and the output folder are required here. Checks on the other
    // inputs are left to the pipeline.
    if (o.unitTable.empty()) badArguments("--units is missing");
    if (o.lexicons.empty()) badArguments("--lexicon is missing");
    if (o.outputFolder.empty()) badArguments("--out is missing");
    // The output folder is created before training starts, so an unwritable path fails at once
    // rather than after a full run.
    if (!lexaro::toolcommon::makeOutputFolder(o.outputFolder)) {
        std::fprintf(stderr, "amtrain: cannot create the output folder %s\n", o.outputFolder.c_str());
        return 1;
    }
    std::string error;
    bool ok = lexaro::amtrain::runTraining(o, printLine, &error);
    if (!ok) {
        std::fprintf(stderr, "amtrain: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
