// vxrecog, the command-line recogniser: a data folder with a dictionary and
// two model sets made here, WAV files of sweep words, and its output lines,
// modes and errors.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/dictionary/phs_writer.h"
#include "engine/sound/wav_file.h"
#include "tests/recognition/run_program.h"
#include "tests/recognition/sweep_models.h"
#include "tests/recognition/test_signals.h"
#include "tests/support/device_fixture.h"

namespace lexaro::engine {
namespace {

namespace fs = std::filesystem;

// SetUp trains both sweep model sets afresh for each test, writes them as cd.hmm and cd1.hmm next
// to a dictionary r.phs, and writes the phrase list and sound files under root_.
class VxrecogTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = lexaro::test::testDeviceRoot() / "vxrecog";
        data_ = root_ / "data";
        fs::create_directories(data_);
        auto sweeps = test::trainSweepModels();
        std::string error;
        ASSERT_TRUE(writeModelFile(data_ / "cd.hmm", sweeps->first, &error)) << error;
        ASSERT_TRUE(writeModelFile(data_ / "cd1.hmm", sweeps->swapped, &error)) << error;

        std::vector<PhsWordEntry> entries;
        for (const auto& [word, units] : sweeps->vocabulary.words()) {
            std::vector<uint8_t> phones(units.size());
            // Phone codes are simply the positions 0..n-1; only the unit codes come from the
            // models.
            for (size_t i = 0; i < phones.size(); ++i) phones[i] = static_cast<uint8_t>(i);
            entries.push_back({word, phones, units});
        }
        auto image = buildPhsImage(entries, {}, &error);
        ASSERT_TRUE(image) << error;
        ASSERT_TRUE(writePhsFile(data_ / "r.phs", *image, &error)) << error;

        // The first line ends in CRLF and the others in LF. The tests expect phrase indexes in
        // file order: rise 0, fall 1, wobble 2.
        std::ofstream(root_ / "phrases.txt") << "rise\r\nfall\nwobble\nrise and fall\n";
        for (const char* name : {"rise", "fall", "wobble"}) {
            // The shift of 1.02 matches training variant 3, but the 10000 samples and amplitude
            // 6000 match no training variant.
            auto s = test::sweepUtterance(name, 10000, 6000, 1.02);
            ASSERT_TRUE(sound::writeWav(root_ / (std::string(name) + ".wav"), s.data(), s.size(), 16000));
        }
        // Two 16000-sample recordings that the wrong-files test expects vxrecog to reject: one
        // written at 8000 Hz, the other written with a further argument of 2.
        auto eight = test::tone(16000, 440, 5000);
        ASSERT_TRUE(sound::writeWav(root_ / "8k.wav", eight.data(), eight.size(), 8000));
        auto stereo = test::tone(32000, 440, 5000);
        ASSERT_TRUE(sound::writeWav(root_ / "stereo.wav", stereo.data(), stereo.size(), 16000, 2));
        // A bare 6000-sample sweep with no pauses around it, used for the short-hold case.
        auto brief = test::sweepWord("rise", 6000, 6000, 1.0);
        ASSERT_TRUE(sound::writeWav(root_ / "brief.wav", brief.data(), brief.size(), 16000));
    }

    // The program path goes first, then the given arguments; each run works in root_/runs.
    test::ProgramRun vxrecog(std::vector<std::string> args) {
        args.insert(args.begin(), (lexaro::test::binDir() / "vxrecog").string());
        return test::runProgram(args, root_ / "runs");
    }
    std::string wav(const char* name) const { return (root_ / name).string(); }
    std::string phrases() const { return (root_ / "phrases.txt").string(); }

    // Splits each output line at tabs. The text after the last tab is always kept, so a line
    // ending in a tab gives an empty last field, which the short-hold test reads.
    static std::vector<std::vector<std::string>> lines(const std::string& out) {
        std::vector<std::vector<std::string>> result;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> fields;
            size_t start = 0;
            for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
                fields.push_back(line.substr(start, tab - start));
            fields.push_back(line.substr(start));
            result.push_back(fields);
        }
        return result;
    }

    fs::path root_, data_;
};

// Each line has six fields: the file path, the phrase index, an acceptance flag ("1"), a positive
// integer, a non-negative number and the phrase text.
TEST_F(VxrecogTest, PrintsOneLinePerFile) {
    auto run = vxrecog({"--data", data_.string(), "--phrases", phrases(), wav("rise.wav"), wav("fall.wav"),
                        wav("wobble.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto out = lines(run.out);
    ASSERT_EQ(out.size(), 3u) << run.out;
    const char* expected[3][2] = {{"0", "rise"}, {"1", "fall"}, {"2", "wobble"}};
    const char* files[3] = {"rise.wav", "fall.wav", "wobble.wav"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(out[i].size(), 6u);
        EXPECT_EQ(out[i][0], wav(files[i]));
        EXPECT_EQ(out[i][1], expected[i][0]);
        EXPECT_EQ(out[i][2], "1");
        EXPECT_GT(std::stoul(out[i][3]), 0u);
        EXPECT_GE(std::stod(out[i][4]), 0.0);
        EXPECT_EQ(out[i][5], expected[i][1]);
    }
}

// "alt" makes vxrecog use the swapped set, so rise.wav comes out as index 1.
TEST_F(VxrecogTest, ModesPickTheModelSetAndTheRejection) {
    auto alt = vxrecog({"--data", data_.string(), "--mode", "alt", "--phrases", phrases(), wav("rise.wav")});
    ASSERT_EQ(alt.exitCode, 0) << alt.err;
    EXPECT_EQ(lines(alt.out)[0][1], "1");  // the second set hears a fall

    // Two identical phrases cost the same: rejected unless ranked.
    std::ofstream(root_ / "twins.txt") << "wobble\nrise\nrise\n";
    auto twins = (root_ / "twins.txt").string();
    // Both runs pick index 1, the first of the twin lines, but only the ranked run accepts it with
    // "1".
    auto plain = vxrecog({"--data", data_.string(), "--phrases", twins, wav("rise.wav")});
    auto ranked = vxrecog({"--data", data_.string(), "--mode", "ranked", "--phrases", twins, wav("rise.wav")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(ranked.exitCode, 0) << ranked.err;
    EXPECT_EQ(lines(plain.out)[0][1], "1");
    EXPECT_EQ(lines(plain.out)[0][2], "0");
    EXPECT_EQ(lines(ranked.out)[0][2], "1");
}

// Without --listening the brief recording gives index -1, zeros and empty text; with it, the sweep
// is recognised as "rise".
TEST_F(VxrecogTest, ShortRecordingsAreShortHoldsUnlessListening) {
    auto hold = vxrecog({"--data", data_.string(), "--phrases", phrases(), wav("brief.wav")});
    ASSERT_EQ(hold.exitCode, 0) << hold.err;
    auto l = lines(hold.out);
    EXPECT_EQ(l[0][1], "-1");
    EXPECT_EQ(l[0][2], "0");
    EXPECT_EQ(l[0][3], "0");
    EXPECT_EQ(l[0][5], "");
    auto listening = vxrecog({"--data", data_.string(), "--listening", "--phrases", phrases(), wav("brief.wav")});
    ASSERT_EQ(listening.exitCode, 0) << listening.err;
    EXPECT_EQ(lines(listening.out)[0][1], "0");
}

// Exit code 2 reports that some file failed, but fall.wav is still recognised and is the only file
// that gets an output line.
TEST_F(VxrecogTest, WrongSoundFilesAreReportedAndTheRestProcessed) {
    auto run = vxrecog({"--data", data_.string(), "--phrases", phrases(), wav("8k.wav"), wav("fall.wav"),
                        wav("stereo.wav"), wav("missing.wav")});
    EXPECT_EQ(run.exitCode, 2);
    auto out = lines(run.out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0][1], "1");
    EXPECT_NE(run.err.find("8k.wav: the sound is 8000 Hz with 1 channel(s), not 16000 Hz mono"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("stereo.wav"), std::string::npos);
    // Named once: "vxrecog: PATH: why", not the path twice over.
    const std::string missing = wav("missing.wav");
    EXPECT_NE(run.err.find("vxrecog: " + missing + ": it cannot be opened"), std::string::npos) << run.err;
    // The missing file's path must not appear twice in a row.
    EXPECT_EQ(run.err.find(missing + ": " + missing), std::string::npos) << run.err;
}

// An empty data folder fails because r.phs is missing. With r.phs copied and cd.hmm damaged, the
// run fails on the model file. The last four runs lack WAVs or --phrases, give an unknown mode or
// name a phrase file that does not exist.
TEST_F(VxrecogTest, MissingDataOrArgumentsEndWithExitCodeTwo) {
    fs::create_directories(root_ / "empty");
    auto noData = vxrecog({"--data", (root_ / "empty").string(), "--phrases", phrases(), wav("rise.wav")});
    EXPECT_EQ(noData.exitCode, 2);
    EXPECT_NE(noData.err.find("r.phs"), std::string::npos) << noData.err;

    fs::copy_file(data_ / "r.phs", root_ / "empty" / "r.phs");
    std::ofstream(root_ / "empty" / "cd.hmm") << "not a model";
    auto damaged = vxrecog({"--data", (root_ / "empty").string(), "--phrases", phrases(), wav("rise.wav")});
    EXPECT_EQ(damaged.exitCode, 2);
    EXPECT_NE(damaged.err.find("Input models file  was not found or damage."), std::string::npos) << damaged.err;

    EXPECT_EQ(vxrecog({"--data", data_.string(), wav("rise.wav")}).exitCode, 2);
    EXPECT_EQ(vxrecog({"--data", data_.string(), "--phrases", phrases()}).exitCode, 2);
    EXPECT_EQ(vxrecog({"--data", data_.string(), "--mode", "loud", "--phrases", phrases(), wav("rise.wav")}).exitCode, 2);
    EXPECT_EQ(vxrecog({"--data", data_.string(), "--phrases", (root_ / "none.txt").string(), wav("rise.wav")}).exitCode,
              2);
}

}  // namespace
}  // namespace lexaro::engine
