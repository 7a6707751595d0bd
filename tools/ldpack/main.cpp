// ldpack: builds the phrasebook's language packs (".ld") from its sources,
// one pack per language, each phrase with its sound spoken by eSpeak NG.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "phrasebook/data/binary_io.h"
#include "phrasebook/data/language_file_writer.h"
#include "tools/common/number_text.h"
#include "tools/common/output_folder.h"
#include "tools/ldpack/pack_builder.h"
#include "tools/ldpack/phrase_sound.h"
#include "tools/ldpack/phrase_sources.h"

namespace fs = std::filesystem;
using namespace lexaro;

namespace {

constexpr const char* kUsage =
    "Usage: ldpack --sources DIR [--output DIR] [--language NAME]... [--format gsm|2400|1400]\n"
    "              [--rate WORDS_PER_MINUTE] [--no-sound] [--check]\n"
    "Builds <output>/<language>.ld for every language of DIR/languages.txt (or the\n"
    "languages named). --check only reads and checks the sources. Sounds are GSM 6.10\n"
    "unless --format asks for the 2400 or 1400 bit/s format.\n";

// Defaults: output to the current folder, every language, GSM sound at 150 words per minute, sound
// on, full build.
struct Options {
    fs::path sources;
    fs::path output = ".";
    std::vector<std::string> languages;
    ldpack::PhraseSoundOptions sound;
    bool withSound = true;
    bool checkOnly = false;
};

// False with `problem` naming what is wrong, or empty for --help.
bool parseArguments(int argc, char** argv, Options& options, std::string* problem) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as this option's value by advancing i, so the loop then skips
        // it; null when the option is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--sources" || arg == "--output" || arg == "--language" || arg == "--format" || arg == "--rate") {
            const char* v = value();
            if (!v) {
                *problem = arg + " needs a value";
                return false;
            }
            std::string_view text = v;
            // A repeated --sources, --output, --format or --rate replaces the earlier value, while
            // each --language adds a name.
            if (arg == "--sources") options.sources = v;
            else if (arg == "--output") options.output = v;
            else if (arg == "--language") options.languages.push_back(v);
            else if (arg == "--rate") {
                // The accepted range is 80 to 450; e.g. 60 or 500 fails the whole parse, which
                // main turns into exit code 2.
                int& rate = options.sound.wordsPerMinute;
                if (!toolcommon::parseNumber(text, rate) || rate < 80 || rate > 450) {
                    *problem = "--rate takes 80 to 450 words per minute, not '" + std::string(text) + "'";
                    return false;
                }
            } else if (text == "gsm") options.sound.format = sound::TransferFormat::Gsm;
            else if (text == "2400") options.sound.format = sound::TransferFormat::LowRate2400;
            else if (text == "1400") options.sound.format = sound::TransferFormat::LowRate1400;
            else {
                *problem = "--format takes gsm, 2400 or 1400, not '" + std::string(text) + "'";
                return false;
            }
        } else if (arg == "--no-sound") {
            options.withSound = false;
        } else if (arg == "--check") {
            options.checkOnly = true;
        } else if (arg == "--help") {
            // Returns false with `problem` still empty, which main reads as a help request: usage
            // on stdout and exit 0. Arguments after --help are not examined.
            return false;
        } else {
            *problem = "unknown argument '" + arg + "'";
            return false;
        }
    }
    if (options.sources.empty()) *problem = "--sources is missing";
    return problem->empty();
}

// Prints at most 40 lines to stderr, each after `prefix`, then a count of the rest; e.g. 45 lines
// give 40 lines plus '... and 5 more'.
void printLimited(const std::vector<std::string>& lines, const std::string& prefix) {
    constexpr size_t kShown = 40;
    for (size_t i = 0; i < lines.size() && i < kShown; ++i) std::fprintf(stderr, "%s%s\n", prefix.c_str(), lines[i].c_str());
    if (lines.size() > kShown) std::fprintf(stderr, "%s... and %zu more\n", prefix.c_str(), lines.size() - kShown);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string wrongArgument;
    // Exit codes: 0 for help or success, 2 for bad arguments or an unknown language, 1 for faulty
    // sources, 3 for output, voice, build or write failures.
    if (!parseArguments(argc, argv, options, &wrongArgument)) {
        if (!wrongArgument.empty()) std::fprintf(stderr, "ldpack: %s\n", wrongArgument.c_str());
        std::fputs(kUsage, wrongArgument.empty() ? stdout : stderr);
        return wrongArgument.empty() ? 0 : 2;
    }
    // The sources are read and checked for all languages before any is selected, so a problem in
    // any language's column stops every build.
    auto read = ldpack::readPhraseSources(options.sources);
    if (!read.ok()) {
        std::vector<std::string> lines;
        for (const auto& e : read.errors) lines.push_back(e.toString());
        printLimited(lines, "");
        std::fprintf(stderr, "ldpack: %zu problems in %s\n", read.errors.size(), options.sources.c_str());
        return 1;
    }
    const auto& sources = read.sources;

    std::vector<size_t> selected;
    if (options.languages.empty()) {
        for (size_t i = 0; i < sources.languages.size(); ++i) selected.push_back(i);
    } else {
        for (const auto& name : options.languages) {
            // A language can be named by its pack name or by its column name.
            int index = ldpack::findLanguage(sources, name);
            if (index < 0) {
                std::fprintf(stderr, "ldpack: languages.txt has no language '%s'\n", name.c_str());
                return 2;
            }
            // A language named twice is built once.
            if (std::find(selected.begin(), selected.end(), static_cast<size_t>(index)) == selected.end())
                selected.push_back(static_cast<size_t>(index));
        }
    }
    // Printed only after the selection, so --check also rejects unknown --language names.
    std::printf("%zu topics, %d phrases, %zu languages: sources are sound\n", sources.topics.size(),
                sources.phraseCount(), sources.languages.size());
    if (options.checkOnly) return 0;
    if (!toolcommon::makeOutputFolder(options.output)) {
        std::fprintf(stderr, "ldpack: cannot create the output folder %s\n", options.output.c_str());
        return 3;
    }

    if (options.withSound) {
        // A voice that is missing would fail every phrase: say so once.
        for (size_t language : selected) {
            const auto& lang = sources.languages[language];
            std::string error;
            // Speaks a one-letter test text with each selected voice before any pack is built; the
            // first failure stops the run with exit code 3.
            if (!ldpack::makePhraseSound(u"a", lang.voice, options.sound, &error)) {
                std::fprintf(stderr, "ldpack: %s: %s\n", lang.packName.c_str(), error.c_str());
                return 3;
            }
        }
    }
    // Left empty under --no-sound, which makes buildLanguagePack store every phrase without sound.
    ldpack::PhraseSoundSource sounds;
    if (options.withSound)
        sounds = [&](const ldpack::SourceLanguage& lang, std::u16string_view text, std::string* error) {
            return ldpack::makePhraseSound(text, lang.voice, options.sound, error);
        };
    for (size_t language : selected) {
        const auto& lang = sources.languages[language];
        // Each language is built, encoded and written before the next one starts, so a failure
        // leaves the earlier .ld files written and the later ones not.
        auto built = ldpack::buildLanguagePack(sources, language, sounds);
        if (!built.ok()) {
            printLimited(built.errors, lang.packName + ": ");
            return 3;
        }
        // Silent phrases are only warnings: the pack is still written, with those phrases stored
        // without sound.
        printLimited(built.silentPhrases, "ldpack: warning: " + lang.packName + ": ");
        fs::path file = options.output / (lang.packName + ".ld");
        auto encoded = phrasebook::encodeLanguagePack(built.pack);
        std::string problem = encoded.problem;
        if (problem.empty() && !phrasebook::writeFileAtomically(file, encoded.bytes)) problem = "cannot be written";
        if (!problem.empty()) {
            std::fprintf(stderr, "ldpack: %s: %s\n", file.c_str(), problem.c_str());
            return 3;
        }
        std::printf("%s: %d phrases, %d without sound, %zu bytes\n", file.c_str(), sources.phraseCount(),
                    built.phrasesWithoutSound, encoded.bytes.size());
    }
    return 0;
}
