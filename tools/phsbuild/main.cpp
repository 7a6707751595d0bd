// phsbuild: builds pronunciation dictionaries (".phs") and looks words up.
//
//   phsbuild build --lexicon FILE [--lexicon FILE...] --out FILE [--units FILE]
//                  [--big-endian] [--slots N]
//       Builds a dictionary from lexicons in the CMU dictionary format (the
//       first pronunciation of each word; a word in several lexicons keeps
//       the one of the first), its phones mapped to units through the unit
//       inventory.
//   phsbuild lookup [--units FILE] DICTIONARY WORD...
//       Prints each word's phones and units, or that it is absent.
//
// --units defaults to units.txt beside this program. Words are stored as the
// lexicon spells them (capitals folded to small letters), so a lexicon with
// letters beyond ASCII must be in the OEM code page the engine runs with.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary/phs_dictionary.h"
#include "engine/dictionary/phs_writer.h"
#include "engine/dictionary/pronunciation_lexicon.h"
#include "engine/dictionary/unit_inventory.h"
#include "platform/device_root.h"
#include "platform/text.h"
#include "tools/common/file_message.h"
#include "tools/common/number_text.h"
#include "tools/common/same_file.h"
#include "tools/phsbuild/phs_builder.h"

namespace {

using namespace lexaro;

int usage() {
    std::fprintf(stderr,
                 "usage: phsbuild build --lexicon FILE [--lexicon FILE...] --out FILE [--units FILE]\n"
                 "                      [--big-endian] [--slots N]\n"
                 "       phsbuild lookup [--units FILE] DICTIONARY WORD...\n");
    return 2;
}

bool takesValue(const std::string& option) {
    return option == "--lexicon" || option == "--out" || option == "--units" || option == "--slots";
}

int badArgument(const std::string& problem) {
    std::fprintf(stderr, "phsbuild: %s\n", problem.c_str());
    return usage();
}

std::optional<engine::UnitInventory> loadUnits(const std::string& path) {
    std::string file = path.empty() ? (platform::programDir() / "units.txt").string() : path;
    std::string error;
    auto units = engine::UnitInventory::load(file, &error);
    if (!units) std::fprintf(stderr, "phsbuild: %s\n", error.c_str());
    return units;
}

int build(const std::vector<std::string>& args) {
    std::vector<std::string> lexiconPaths;
    std::string outPath, unitsPath;
    engine::PhsWriteOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool hasValue = i + 1 < args.size();
        if (arg == "--big-endian") {
            options.bigEndian = true;
        } else if (arg == "--lexicon" && hasValue) {
            lexiconPaths.push_back(args[++i]);
        } else if (arg == "--out" && hasValue) {
            outPath = args[++i];
        } else if (arg == "--units" && hasValue) {
            unitsPath = args[++i];
        } else if (arg == "--slots" && hasValue) {
            const std::string& v = args[++i];
            if (!toolcommon::parseNumber(v, options.slotCount) || options.slotCount == 0)
                return badArgument("--slots takes a count of 1 or more, not '" + v + "'");
        } else if (takesValue(arg)) {
            return badArgument(arg + " needs a value");
        } else {
            return badArgument("unknown argument '" + arg + "'");
        }
    }
    if (lexiconPaths.empty()) return badArgument("--lexicon is missing");
    if (outPath.empty()) return badArgument("--out is missing");
    std::vector<std::filesystem::path> inputs(lexiconPaths.begin(), lexiconPaths.end());
    if (!unitsPath.empty()) inputs.push_back(unitsPath);
    if (auto input = toolcommon::inputOverwrittenBy(outPath, inputs))
        return badArgument("--out " + outPath + " would overwrite the input " + input->string());
    auto units = loadUnits(unitsPath);
    if (!units) return 1;
    std::string error;
    std::vector<std::vector<engine::LexiconEntry>> lexicons;
    for (const std::string& path : lexiconPaths) {
        auto lexicon = engine::readLexicon(path, *units, {}, &error);
        if (!lexicon) {
            std::fprintf(stderr, "phsbuild: %s\n", error.c_str());
            return 1;
        }
        lexicons.push_back(std::move(*lexicon));
    }
    phsbuild::BuildReport report;
    auto entries = phsbuild::dictionaryEntries(phsbuild::mergeLexicons(lexicons), *units, &report);
    if (report.words == 0) {
        // An empty dictionary is never what was meant: keep the one there.
        std::fprintf(stderr, "phsbuild: the lexicons give no words to store; %s is left as it was\n", outPath.c_str());
        return 1;
    }
    auto image = engine::buildPhsImage(entries, options, &error);
    if (!image || !engine::writePhsFile(outPath, *image, &error)) {
        std::fprintf(stderr, "phsbuild: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "phsbuild: %zu words (%zu unreachable words left out), %zu bytes\n", report.words,
                 report.unreachable, image->size());
    return 0;
}

int lookup(const std::vector<std::string>& args) {
    std::string unitsPath;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--units" && i + 1 < args.size()) unitsPath = args[++i];
        else if (args[i] == "--units") return badArgument("--units needs a value");
        else rest.push_back(args[i]);
    }
    if (rest.size() < 2) return badArgument("lookup needs a dictionary and at least one word");
    auto units = loadUnits(unitsPath);
    if (!units) return 1;
    std::u16string error;
    auto dict = engine::PhsLoadSilently(rest[0], &error);
    if (!dict) {
        std::string why = toolcommon::fileMessage(rest[0], platform::utf16ToUtf8(error));
        std::fprintf(stderr, "phsbuild: %s\n", why.c_str());
        return 1;
    }
    int status = 0;
    for (size_t w = 1; w < rest.size(); ++w) {
        const std::string& word = rest[w];
        if (!engine::PhsFind(dict.get(), word)) {
            std::printf("%s: absent\n", word.c_str());
            status = 1;
            continue;
        }
        auto t = engine::PhsTranscribeWord(dict.get(), word, false);
        std::string phones, codes;
        for (uint8_t p : t->phones()) {
            std::string_view name = units->phoneName(p);
            phones += (phones.empty() ? "" : " ") + (name.empty() ? "#" + std::to_string(p) : std::string(name));
        }
        for (uint16_t u : t->units()) codes += (codes.empty() ? "" : " ") + std::to_string(u);
        std::printf("%s: %s | units %s\n", word.c_str(), phones.c_str(), codes.c_str());
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "build") return build(args);
    if (command == "lookup") return lookup(args);
    if (command == "--help") {
        usage();
        return 0;
    }
    return badArgument("unknown command '" + command + "'");
}
