// ltstrain: trains the letter-to-sound model "p.dat" from a lexicon.
//
//   ltstrain --lexicon cmudict.dict --units units.txt --out p.dat
//            [--order N] [--min-counts C1,C2,...] [--iterations N] [--shapes L:P,...]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/dictionary/lts_model.h"
#include "engine/dictionary/pronunciation_lexicon.h"
#include "engine/dictionary/unit_inventory.h"
#include "tools/common/same_file.h"
#include "tools/ltstrain/lts_trainer.h"
#include "tools/ltstrain/training_options.h"

namespace {

// Returns the usage exit status 2, so callers can write "return usage()".
int usage() {
    std::fprintf(stderr,
                 "usage: ltstrain --lexicon FILE --units FILE --out FILE\n"
                 "                [--order N] [--min-counts C1,C2,...] [--iterations N] [--shapes L:P,...]\n");
    return 2;
}

}  // namespace

// The steps run in a set order: parse the arguments, check the required paths, make sure the
// output overwrites no input, check the output folder, load the units and then the lexicon, train,
// and write. Bad usage exits with 2 and a failed step with 1. Success, and --help, exit with 0.
int main(int argc, char** argv) {
    using namespace lexaro;
    std::string lexiconPath, unitsPath, outPath;
    ltstrain::TrainingOptions options = ltstrain::defaultTrainingOptions();
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // --help is tested before the value check, so it works as the last argument. It is only
        // seen in an option's place; after --lexicon, for example, it would be taken as that
        // option's value.
        if (arg == "--help") {
            usage();
            return 0;
        }
        // Every option except --help takes a value, so a trailing option with no value is a usage
        // error.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "ltstrain: %s needs a value\n", argv[i]);
            return usage();
        }
        // The value is consumed before the option is known, so "--foo x" uses up both words and
        // then fails as unknown.
        std::string value = argv[++i];
        std::string error;
        if (arg == "--lexicon") lexiconPath = value;
        else if (arg == "--units") unitsPath = value;
        else if (arg == "--out") outPath = value;
        else if (!ltstrain::applyTrainingOption(arg, value, &options, &error)) {
            if (error.empty()) error = "unknown option '" + std::string(arg) + "'";
            std::fprintf(stderr, "ltstrain: %s\n", error.c_str());
            return usage();
        }
    }
    if (lexiconPath.empty() || unitsPath.empty() || outPath.empty()) {
        std::fprintf(stderr, "ltstrain: --lexicon, --units and --out are all needed\n");
        return usage();
    }

    // Compares the output path with both inputs before anything is read, so a mistyped --out
    // cannot replace the lexicon or unit file with a model.
    if (auto input = toolcommon::inputOverwrittenBy(outPath, {lexiconPath, unitsPath})) {
        std::fprintf(stderr, "ltstrain: --out %s would overwrite the input %s\n", outPath.c_str(), input->c_str());
        return usage();
    }
    // Training takes minutes: a folder for the model that is not there is
    // reported before the work, not after it.
    std::filesystem::path outFolder = std::filesystem::path(outPath).parent_path();
    std::error_code folderError;
    // An empty parent path means the current folder and is not checked. The error_code overload
    // keeps is_directory from throwing, and any error counts as "no such folder".
    if (!outFolder.empty() && !std::filesystem::is_directory(outFolder, folderError)) {
        std::fprintf(stderr, "ltstrain: %s: no such folder\n", outFolder.c_str());
        return 1;
    }

    std::string error;
    auto units = engine::UnitInventory::load(unitsPath, &error);
    if (!units) {
        std::fprintf(stderr, "ltstrain: %s\n", error.c_str());
        return 1;
    }
    auto lexicon = engine::readLexicon(lexiconPath, *units, {}, &error);
    if (!lexicon) {
        std::fprintf(stderr, "ltstrain: %s\n", error.c_str());
        return 1;
    }
    // The clock starts after loading, so the seconds printed cover training and writing only.
    auto started = std::chrono::steady_clock::now();
    ltstrain::TrainingReport report;
    auto model = ltstrain::trainLetterToSound(*lexicon, *units, options, &report, &error);
    if (!model) {
        std::fprintf(stderr, "ltstrain: %s\n", error.c_str());
        return 1;
    }
    // The model is written only after training succeeds, so a failed run leaves an existing output
    // file as it was.
    if (!engine::writeLtsModel(outPath, *model, &error)) {
        std::fprintf(stderr, "ltstrain: %s\n", error.c_str());
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr,
                 "ltstrain: %zu words (%zu skipped, %zu not aligned), %zu graphones, order %u, %zu contexts, "
                 "%zu n-grams, %.1f s\n",
                 report.words, report.skipped, report.unaligned, report.graphones, model->order, report.nodes,
                 report.arcs, seconds);
    return 0;
}
