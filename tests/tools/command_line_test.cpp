/*
 * Runs each command-line tool of the project as a child process and checks how it treats bad
 * input. Wrong, missing or unknown arguments must exit with 2, with one line on standard error and
 * nothing on standard output. --help must exit with 0 and show a usage text. Outputs that cannot
 * be made and inputs that cannot be read must exit with 1 and leave existing files untouched.
 * runTool puts the tool's path first in the argument list and hands it to runProgram, whose result
 * carries the exit code and both captured streams.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/recognition/run_program.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

namespace fs = std::filesystem;
using engine::test::ProgramRun;
using engine::test::runProgram;

// skinbuild comes from its own build-time path; every other tool is looked up in binDir().
fs::path toolPath(const std::string& tool) {
    return tool == "skinbuild" ? fs::path(LEXARO_SKINBUILD) : binDir() / tool;
}

// The path is inserted in front of the arguments, so runProgram gets a full argv. Runs are given a
// folder under the per-process test root.
ProgramRun runTool(const std::string& tool, std::vector<std::string> args) {
    args.insert(args.begin(), toolPath(tool).string());
    return runProgram(args, testDeviceRoot() / "runs");
}

// With no newline, find gives npos and substr keeps the whole text, so "a\nb" and "a" both give
// "a".
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Each case names a tool, its arguments and the exact first line of standard error. All cases must
// exit with 2 and write nothing to standard output.
TEST(ToolCommandLine, BadArgumentsAreNamedInOneLineAndRefused) {
    struct Case {
        const char* tool;
        std::vector<std::string> args;
        const char* message;  // the first line of the error output
    };
    const Case cases[] = {
        // Numbers that do not parse, or are out of range, or too big for their type.
        {"amtrain", {"--threads", "two"}, "amtrain: --threads takes a whole number, not 'two'"},
        {"amtrain", {"--sentence-copies", "-3"}, "amtrain: --sentence-copies takes a whole number from 0 up, not '-3'"},
        {"amtrain", {"--codebook", "99999999999"},
         "amtrain: --codebook takes a whole number from 1 up, not '99999999999'"},
        {"amtrain", {"--seed", "-1"}, "amtrain: --seed takes a whole number from 0 up, not '-1'"},
        {"amtrain", {"--variance-floor", "0.5x"},
         "amtrain: --variance-floor takes a share from 0 to below 1, not '0.5x'"},
        {"amtrain", {"--frames-per-gaussian", "0"}, "amtrain: --frames-per-gaussian takes a number above 0, not '0'"},
        {"amtrain", {"--evaluate", "models", "--copies", "many"}, "amtrain: --copies takes a whole number, not 'many'"},
        {"ldpack", {"--sources", "src", "--rate", "150abc"},
         "ldpack: --rate takes 80 to 450 words per minute, not '150abc'"},
        {"phsbuild", {"build", "--lexicon", "a.dict", "--out", "a.phs", "--slots", "-1"},
         "phsbuild: --slots takes a count of 1 or more, not '-1'"},
        {"czjfont", {"--pack", "a.ld", "--font", "a.ttf", "--height", "18px"},
         "czjfont: --height takes a number of pixels, not '18px'"},
        {"ltstrain", {"--order", "x"}, "ltstrain: --order takes 1 to 8"},
        // A missing value after an option.
        {"amtrain", {"--units"}, "amtrain: --units needs a value"},
        {"amtrain", {"--evaluate", "models", "--list"}, "amtrain: --list needs a value"},
        {"ltstrain", {"--lexicon", "a.dict", "--out"}, "ltstrain: --out needs a value"},
        {"ldpack", {"--sources"}, "ldpack: --sources needs a value"},
        {"phsbuild", {"build", "--out", "a.phs", "--lexicon"}, "phsbuild: --lexicon needs a value"},
        {"phsbuild", {"lookup", "r.phs", "word", "--units"}, "phsbuild: --units needs a value"},
        {"vxrecog", {"--phrases"}, "vxrecog: --phrases needs a value"},
        {"czjfont", {"--pack"}, "czjfont: --pack needs a value"},
        // Unknown options, commands and choices.
        {"amtrain", {"--bogus"}, "amtrain: unknown option '--bogus'"},
        {"amtrain", {"--evaluate", "models", "--voices", "slt"},
         "amtrain: --voices takes held-out, held-out-women, rms or rms-raised, not 'slt'"},
        {"ltstrain", {"--bogus", "1"}, "ltstrain: unknown option '--bogus'"},
        {"ldpack", {"--sources", "src", "--format", "mp3"}, "ldpack: --format takes gsm, 2400 or 1400, not 'mp3'"},
        {"ldpack", {"--sources", "src", "--bogus"}, "ldpack: unknown argument '--bogus'"},
        {"phsbuild", {"compile"}, "phsbuild: unknown command 'compile'"},
        {"vxrecog", {"--mode", "fast"}, "vxrecog: --mode takes default, ranked or alt, not 'fast'"},
        {"vxrecog", {"--bogus"}, "vxrecog: unknown option '--bogus'"},
        {"czjfont", {"--bogus"}, "czjfont: unknown argument '--bogus'"},
        {"devicesetup", {"now"}, "devicesetup: unknown argument 'now'"},
        {"skinbuild", {"-o"}, "skinbuild: '-o' is not an output folder"},
        // Required options left out.
        {"amtrain", {"--units", "units.txt", "--lexicon", "a.dict"}, "amtrain: --out is missing"},
        {"ltstrain", {"--lexicon", "a.dict"}, "ltstrain: --lexicon, --units and --out are all needed"},
        {"ldpack", {"--check"}, "ldpack: --sources is missing"},
        {"phsbuild", {"build", "--lexicon", "a.dict"}, "phsbuild: --out is missing"},
        {"vxrecog", {"--phrases", "list.txt"}, "vxrecog: no WAV file given"},
        {"czjfont", {"--pack", "a.ld"}, "czjfont: --font is missing"},
    };
    // shown rebuilds the command line, for example "amtrain --threads two", so a failed
    // expectation names the case it belongs to.
    for (const Case& c : cases) {
        ProgramRun run = runTool(c.tool, c.args);
        std::string shown = std::string(c.tool);
        for (const std::string& a : c.args) shown += " " + a;
        EXPECT_EQ(run.exitCode, 2) << shown << "\n" << run.err;
        EXPECT_EQ(firstLine(run.err), c.message) << shown;
        EXPECT_EQ(run.out, "") << shown;
    }
    // The refused option was not taken for the folder to draw into.
    EXPECT_FALSE(fs::exists("-o"));
}

// Only presence is checked: the tool's name and "sage: " (matching either Usage or usage) anywhere
// in the output and error streams together, plus exit code 0. The last check makes sure no tool
// took --help for a path and created it in the working folder.
TEST(ToolCommandLine, HelpShowsTheUsageAndSucceedsWithoutDoingAnything) {
    const char* tools[] = {"amtrain",  "czjfont",  "devicesetup", "ldpack",
                           "ltstrain", "phsbuild", "skinbuild",   "vxrecog"};
    for (const char* tool : tools) {
        ProgramRun run = runTool(tool, {"--help"});
        EXPECT_EQ(run.exitCode, 0) << tool << "\n" << run.err;
        std::string text = run.out + run.err;
        EXPECT_NE(text.find(tool), std::string::npos) << tool << ": " << text;
        EXPECT_NE(text.find("sage: "), std::string::npos) << tool << ": " << text;
    }
    EXPECT_FALSE(fs::exists("--help"));
}

TEST(ToolCommandLine, HelpNamesEveryOptionOfAmtrain) {
    // amtrain has the most options; each it takes must be in its help.
    const char* options[] = {"--units", "--lexicon", "--sentences", "--phrasebook", "--commands", "--out",
                             "--cache", "--seed", "--threads", "--sentence-copies", "--phrase-copies",
                             "--command-copies", "--max-sentences", "--mixtures", "--pause-mixtures",
                             "--units-max", "--codebook", "--frames-per-gaussian", "--variance-floor",
                             "--independent-only", "--independent-mixture-file", "--dependent-mixture-file",
                             "--dependent-mixtures", "--espeak-only", "--without-rms", "--no-augmentation",
                             "--no-check", "--evaluate", "--list", "--copies", "--voices"};
    // Only standard error is searched, so amtrain's help is expected there.
    std::string help = runTool("amtrain", {"--help"}).err;
    // A match counts only when it is followed by a space, ']' or a newline, with the end of the
    // text treated as a newline. So "--units" inside "--units-max" is followed by '-' and skipped,
    // and the search moves on to the next occurrence.
    auto mentions = [&](const std::string& option) {
        for (size_t at = help.find(option); at != std::string::npos; at = help.find(option, at + 1)) {
            char next = at + option.size() < help.size() ? help[at + option.size()] : '\n';
            if (next == ' ' || next == ']' || next == '\n') return true;
        }
        return false;
    };
    for (const char* option : options) EXPECT_TRUE(mentions(option)) << option;
}

// A plain file stands where the output folder's parent would be, so the folder cannot be created.
// Each trainer must exit with 1, give the expected first line and print nothing on standard
// output.
TEST(ToolCommandLine, TrainersRefuseAnOutputFolderTheyCannotUseBeforeTraining) {
    fs::path blocker = testDeviceRoot() / "a-file";
    std::ofstream(blocker) << "x";
    const std::string folder = (blocker / "models").string();
    struct Case {
        const char* tool;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"amtrain", {"--units", "units.txt", "--lexicon", "a.dict", "--out", folder},
         "amtrain: cannot create the output folder " + folder},
        {"ltstrain", {"--units", "units.txt", "--lexicon", "a.dict", "--out", folder + "/p.dat"},
         "ltstrain: " + folder + ": no such folder"},
    };
    for (const Case& c : cases) {
        ProgramRun run = runTool(c.tool, c.args);
        EXPECT_EQ(run.exitCode, 1) << c.tool;
        EXPECT_EQ(firstLine(run.err), c.message);
        EXPECT_EQ(run.out, "");
    }
}

// Reads the whole file as bytes; a missing file gives an empty string.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder name holds a space and a non-ASCII letter, checking that such paths reach the tools
// whole. out, lexicon and pack are read back after every case, so any case that changed one of
// them fails at once.
TEST(ToolCommandLine, UnusableInputsFailAndLeaveEveryFileAsItWas) {
    const fs::path folder = testDeviceRoot() / "lexicons ä";
    fs::create_directories(folder);
    const fs::path empty = folder / "empty.dict", notPhs = folder / "not-a.phs", out = folder / "out file";
    const fs::path lexicon = folder / "one word.dict", pack = folder / "Pack.ld";
    // Flushing a temporary stream creates the file with no content.
    std::ofstream(empty).flush();
    std::ofstream(notPhs) << "plain text, not a dictionary";
    std::ofstream(out) << "earlier output";
    std::ofstream(lexicon) << "hello HH AH L OW\n";
    std::ofstream(pack) << "a pack";
    const std::string units = LEXARO_UNITS_FILE;
    struct Case {
        const char* tool;
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // The expected messages are prefixes; the lookup case gives only the part up to the file name
    // and leaves the rest of that line free.
    const Case cases[] = {
        // A folder opens like an empty file and once passed for a lexicon without words.
        {"phsbuild", {"build", "--units", units, "--lexicon", folder.string(), "--out", out.string()}, 1,
         "phsbuild: " + folder.string() + ": cannot open the lexicon"},
        {"ltstrain", {"--units", units, "--lexicon", folder.string(), "--out", out.string()}, 1,
         "ltstrain: " + folder.string() + ": cannot open the lexicon"},
        {"phsbuild", {"build", "--units", units, "--lexicon", empty.string(), "--out", out.string()}, 1,
         "phsbuild: the lexicons give no words to store; " + out.string() + " is left as it was"},
        {"phsbuild", {"lookup", "--units", units, notPhs.string(), "hello"}, 1, "phsbuild: " + notPhs.string() + ": "},
        // An output that is one of the inputs.
        {"phsbuild", {"build", "--units", units, "--lexicon", lexicon.string(), "--out", lexicon.string()}, 2,
         "phsbuild: --out " + lexicon.string() + " would overwrite the input " + lexicon.string()},
        {"ltstrain", {"--units", units, "--lexicon", lexicon.string(), "--out", lexicon.string()}, 2,
         "ltstrain: --out " + lexicon.string() + " would overwrite the input " + lexicon.string()},
        {"czjfont", {"--pack", pack.string(), "--font", "a.ttf", "--output", pack.string()}, 2,
         "czjfont: " + pack.string() + " would overwrite the pack"},
    };
    for (const Case& c : cases) {
        ProgramRun run = runTool(c.tool, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.tool << "\n" << run.err;
        EXPECT_TRUE(firstLine(run.err).starts_with(c.message)) << run.err;
        EXPECT_EQ(fileText(out), "earlier output");
        EXPECT_EQ(fileText(lexicon), "hello HH AH L OW\n");
        EXPECT_EQ(fileText(pack), "a pack");
    }
}

// LEXARO_HOME is set for the child through env to a path under a plain file, so devicesetup cannot
// create its registry there. It must exit with 1 and name that path.
TEST(ToolCommandLine, DeviceSetupReportsADeviceItCannotWrite) {
    fs::path blocker = testDeviceRoot() / "not-a-folder";
    std::ofstream(blocker) << "x";
    const std::string device = (blocker / "device").string();
    ProgramRun run = runProgram({"env", "LEXARO_HOME=" + device, toolPath("devicesetup").string()},
                                testDeviceRoot() / "runs");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(firstLine(run.err), "devicesetup: cannot write the device's registry in " + device);
}

}  // namespace
}  // namespace lexaro::test
