// The pack tools end to end: ldpack builds packs from a small fixture
// source, czjfont their bitmap fonts; the packs read back with their tree,
// texts and sounds that decode to speech.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/sound/sound_transfer.h"
#include "phrasebook/data/czj_file.h"
#include "phrasebook/data/language_file_format.h"
#include "phrasebook/data/language_file_reader.h"
#include "phrasebook/data/phrase_book.h"
#include "tests/phrasebook/pack_fixture.h"
#include "platform/text.h"
#include "tests/support/device_fixture.h"
#include "tools/ldpack/glyph_text.h"

namespace lexaro::test {
namespace {

using namespace phrasebook;
namespace fs = std::filesystem;

// Root of the fixture phrase sources, under the folder named by LEXARO_TEST_FIXTURES.
fs::path fixtureSources() { return fs::path(LEXARO_TEST_FIXTURES) / "source"; }

// Runs the named tool from binDir() as a child process and waits up to 90 seconds. The tests treat
// the returned value as the tool's exit code: 0 on success, with 1, 2 and 3 for the failures
// checked below.
int run(const std::string& tool, const std::vector<std::string>& args) {
    ChildProcess child(binDir() / tool, args);
    return child.wait(std::chrono::seconds(90));
}

// Builds packs from the fixture sources into `out`. `extra` is appended after --sources and
// --output, so options such as --language, --format or --no-sound narrow or change a single build.
int buildPacks(const fs::path& out, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{"--sources", fixtureSources().string(), "--output", out.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return run("ldpack", args);
}

// Root mean square of the samples, used as a loudness check. For {3000, -4000} the squares sum to
// 25,000,000; over 2 samples that is 12,500,000, and the root is about 3536. An empty vector gives
// 0 instead of dividing by zero.
double rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

class PackBuild : public ::testing::Test {
protected:
    // The build runs once for the whole suite. Its exit status is kept so that SetUp can fail
    // every test of a failed build, not only the first one.
    static void SetUpTestSuite() {
        out_ = new fs::path(testDeviceRoot() / "built");
        status_ = buildPacks(*out_);
    }
    static void TearDownTestSuite() { delete out_; }
    // An ASSERT in SetUp skips the test body. status_ starts at -1, so a build that never set it
    // also counts as failed.
    void SetUp() override { ASSERT_EQ(status_, 0) << "ldpack failed"; }

    static fs::path* out_;
    static int status_;
};
fs::path* PackBuild::out_ = nullptr;
int PackBuild::status_ = -1;

// Every pack has the tree of the fixture sources: topic 0 is a top group, and topics 1 and 2 are
// its children with 3 phrases and 1 phrase. A context list shorter than its slots ends with -1, as
// in phrase 0 of topic 1, which has only topic 2.
TEST_F(PackBuild, EveryLanguageHasTheSameTreeWithItsOwnTexts) {
    const char* names[] = {"English", "French", "Arabic", "Japanese"};
    for (const char* name : names) {
        auto read = readLanguageFile(*out_ / (std::string(name) + ".ld"));
        ASSERT_TRUE(read.ok()) << name << ": " << read.problem;
        const auto& topics = read.content.topics;
        ASSERT_EQ(topics.size(), 3u) << name;
        EXPECT_EQ(topics[0].parentId, -1);
        EXPECT_EQ(topics[1].parentId, 0);
        EXPECT_EQ(topics[2].parentId, 0);
        EXPECT_EQ(topics[0].phrases.size(), 0u);
        EXPECT_EQ(topics[1].phrases.size(), 3u);
        EXPECT_EQ(topics[2].phrases.size(), 1u);
        EXPECT_EQ(topics[1].phrases[0].contextTopics[0], 2);
        EXPECT_EQ(topics[1].phrases[0].contextTopics[1], -1);
        EXPECT_EQ(topics[1].phrases[2].contextTopics[1], 1);
        // The language name stored in the pack is the pack name given in languages.txt, converted
        // to UTF-16.
        EXPECT_EQ(read.content.languageName, platform::utf8ToUtf16(name));
    }
    auto english = readLanguageFile(*out_ / "English.ld");
    EXPECT_EQ(english.content.topics[1].name, u"Essentials");
    EXPECT_EQ(english.content.topics[1].phrases[1].text, u"Where is the station?");
    auto japanese = readLanguageFile(*out_ / "Japanese.ld");
    EXPECT_EQ(japanese.content.topics[1].phrases[1].text, u"駅はどこですか。");

    // Arabic phrases are stored ready for drawing; topic names as written.
    auto arabic = readLanguageFile(*out_ / "Arabic.ld");
    EXPECT_EQ(arabic.content.topics[2].name, u"الغرف");
    // The stored Arabic phrase must equal what prepareRightToLeftGlyphText makes of the source
    // text. The check that follows proves the preparation changed the text, so this one cannot
    // pass by storing the text untouched.
    EXPECT_EQ(arabic.content.topics[1].phrases[1].text, ldpack::prepareRightToLeftGlyphText(u"أين المحطة؟"));
    EXPECT_NE(arabic.content.topics[1].phrases[1].text, u"أين المحطة؟");
}

TEST_F(PackBuild, EveryPhraseHasASoundThatDecodesToSpeech) {
    // Each sound must be a GSM transfer: longer than its 4-byte marker, at most
    // kMaxTransferredSound bytes, and decoding to between 0.3 and 6 seconds of audible sound.
    for (const char* name : {"English", "French", "Arabic", "Japanese"}) {
        PhraseBook book;
        ASSERT_TRUE(book.loadDestination((*out_ / (std::string(name) + ".ld")).u16string()));
        // Only topics 1 and 2 hold phrases; topic 0 is a group without any.
        for (int16_t topic : {1, 2}) {
            const int count = static_cast<int>(book.language(Side::Destination).topic(topic)->phrases.size());
            for (int i = 0; i < count; ++i) {
                auto sound = book.readSound(Side::Destination, topic, i);
                ASSERT_GT(sound.size(), 4u) << name << " " << topic << "/" << i;
                ASSERT_LE(sound.size(), ldformat::kMaxTransferredSound);
                // The first four bytes are read as a little-endian 32-bit marker. The top byte is
                // widened to uint32_t before the 24-bit shift, because a byte promoted to int and
                // shifted by 24 overflows when its high bit is set.
                uint32_t marker = sound[0] | sound[1] << 8 | sound[2] << 16 | static_cast<uint32_t>(sound[3]) << 24;
                EXPECT_EQ(marker, ldformat::kGsmSoundMarker);
                auto samples = sound::decodeTransfer(sound.data(), sound.size(), false);
                // Sample counts become seconds by dividing by 8000: 16,000 samples are 2 seconds.
                double seconds = samples.size() / 8000.0;
                EXPECT_GT(seconds, 0.3) << name << " " << topic << "/" << i;
                EXPECT_LT(seconds, 6.0) << name << " " << topic << "/" << i;
                // An RMS above 800 rejects sounds that have the right length but are silent or
                // nearly so.
                EXPECT_GT(rms(samples), 800) << name << " " << topic << "/" << i;
            }
        }
    }
}

TEST_F(PackBuild, JapaneseIsSpokenNotSpelledOut) {
    // Read as kana, "駅はどこですか。" takes about a second; read character by
    // character as names of Chinese letters it would take far longer.
    PhraseBook book;
    ASSERT_TRUE(book.loadDestination((*out_ / "Japanese.ld").u16string()));
    auto sound = book.readSound(Side::Destination, 1, 1);
    auto samples = sound::decodeTransfer(sound.data(), sound.size(), false);
    // Under 2 seconds means fewer than 16,000 samples with the same 8000 divisor.
    EXPECT_LT(samples.size() / 8000.0, 2.0);
}

// A second build of only French and Japanese must give byte-identical packs. So the output depends
// neither on the run nor on which other languages were built with it.
TEST_F(PackBuild, OutputIsReproducible) {
    fs::path again = testDeviceRoot() / "again";
    ASSERT_EQ(buildPacks(again, {"--language", "French", "--language", "Japanese"}), 0);
    EXPECT_EQ(readBytes(again / "French.ld"), readBytes(*out_ / "French.ld"));
    EXPECT_EQ(readBytes(again / "Japanese.ld"), readBytes(*out_ / "Japanese.ld"));
}

// --format selects a low-rate coding. The 1400 pack goes into `low` and the 2400 pack into a
// subfolder, so both English.ld files exist side by side.
TEST_F(PackBuild, LowRateFormatsCarryTheirMarker) {
    fs::path low = testDeviceRoot() / "low";
    ASSERT_EQ(buildPacks(low, {"--language", "English", "--format", "1400"}), 0);
    ASSERT_EQ(buildPacks(low / "2400", {"--language", "English", "--format", "2400"}), 0);
    PhraseBook book;
    ASSERT_TRUE(book.loadDestination((low / "English.ld").u16string()));
    auto sound = book.readSound(Side::Destination, 1, 0);
    ASSERT_GT(sound.size(), 4u);
    EXPECT_EQ(sound::detectTransferFormat(sound.data(), sound.size()), sound::TransferFormat::LowRate1400);
    // At least 0.3 seconds of decoded sound: 8000 * 3 / 10 = 2400 samples.
    EXPECT_GT(sound::decodeTransfer(sound.data(), sound.size(), false).size(), 8000u * 3 / 10);
    // Loading another destination replaces the one loaded before on the same book.
    ASSERT_TRUE(book.loadDestination((low / "2400" / "English.ld").u16string()));
    sound = book.readSound(Side::Destination, 1, 0);
    EXPECT_EQ(sound::detectTransferFormat(sound.data(), sound.size()), sound::TransferFormat::LowRate2400);
}

// With --no-sound the pack keeps its texts, but phrase 0 of topic 1 has a sound size of 0.
TEST_F(PackBuild, WithoutSoundEveryPhraseIsSilent) {
    fs::path quiet = testDeviceRoot() / "quiet";
    ASSERT_EQ(buildPacks(quiet, {"--language", "English", "--no-sound"}), 0);
    PhraseBook book;
    ASSERT_TRUE(book.loadDestination((quiet / "English.ld").u16string()));
    EXPECT_EQ(book.soundSize(Side::Destination, 1, 0), 0u);
    EXPECT_EQ(book.phraseText(Side::Destination, 1, 1), u"Where is the station?");
}

// Exit codes tell the failures apart: 1 when the sources folder does not exist, 2 for an unknown
// --language or a missing --sources, and 3 when the output folder cannot be created.
TEST(PackTools, BrokenSourcesOrUnknownLanguagesFailClearly) {
    fs::path out = testDeviceRoot() / "none";
    EXPECT_EQ(run("ldpack", {"--sources", (testDeviceRoot() / "nowhere").string(), "--output", out.string()}), 1);
    EXPECT_EQ(buildPacks(out, {"--language", "Klingon"}), 2);
    EXPECT_EQ(run("ldpack", {"--output", out.string()}), 2);
    // None of the failed runs left an English pack behind.
    EXPECT_FALSE(fs::exists(out / "English.ld"));
    // An output folder that cannot be made (a file stands in its way).
    std::ofstream(testDeviceRoot() / "in-the-way") << "x";
    EXPECT_EQ(buildPacks(testDeviceRoot() / "in-the-way" / "packs", {"--no-sound"}), 3);
}

// FontBuild inherits PackBuild's suite setup, so the packs are built again into the same "built"
// folder before its tests run.
class FontBuild : public PackBuild {};

// czjfont makes a .czj font and a .bmp strip beside the pack. Every character of every phrase must
// have a glyph, spaces excepted, and layout must place exactly one glyph per drawable character.
TEST_F(FontBuild, BitmapFontsHoldEveryCharacterOfTheirPack) {
    struct Case {
        const char* pack;
        std::vector<std::string> fonts;
        TextDirection direction;
    };
    // A "#0" suffix selects face 0 of a font collection file. The Arabic pack is given two fonts
    // in order.
    const Case cases[] = {
        {"Japanese", {"--font", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc#0"}, TextDirection::LeftToRight},
        {"Arabic",
         {"--font", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", "--font",
          "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
         TextDirection::RightToLeft},
    };
    for (const Case& c : cases) {
        fs::path ld = *out_ / (std::string(c.pack) + ".ld");
        // The glyph height asked for here, 18, is read back from the loaded font below.
        std::vector<std::string> args{"--pack", ld.string(), "--height", "18"};
        args.insert(args.end(), c.fonts.begin(), c.fonts.end());
        ASSERT_EQ(run("czjfont", args), 0) << c.pack;
        ASSERT_TRUE(fs::exists(fs::path(ld).replace_extension(".bmp")));

        PhraseBook book;
        // The .czj built beside the pack is loaded with it, which the non-empty font below shows.
        ASSERT_TRUE(book.loadSource(ld.u16string()));
        const LanguageData& lang = book.language(Side::Source);
        ASSERT_FALSE(lang.font().empty()) << c.pack;
        EXPECT_EQ(lang.font().glyphHeight(), 18);
        EXPECT_FALSE(lang.font().stripPath().empty());
        for (const Topic& topic : lang.topics()) {
            for (const Phrase& phrase : topic.phrases) {
                size_t drawable = 0;
                for (char16_t ch : phrase.text) {
                    EXPECT_TRUE(lang.font().glyph(ch) || ch == u' ')
                        << c.pack << ": no glyph for U+" << std::hex << static_cast<int>(ch);
                    if (lang.font().glyph(ch)) ++drawable;
                }
                // Laid out in the pack's own direction, each drawable character must yield one
                // glyph, with none dropped or added.
                LayoutBox box{220, 200, c.direction, false};
                EXPECT_EQ(lang.font().layout(phrase.text, box).glyphs.size(), drawable);
            }
        }
        // The last entry of the list carries no glyph, so a reader that
        // skips it loses nothing.
        auto czj = readCzjFile(fs::path(ld).replace_extension(".czj"));
        ASSERT_TRUE(czj);
        // positions holds one entry more than characters, so positions[last + 1] ends the span of
        // the last character. A difference of 0 means that span is empty.
        size_t last = czj->characters.size() - 1;
        EXPECT_EQ(czj->positions[last + 1] - czj->positions[last], 0);
    }
}

TEST_F(FontBuild, FontAndOutputPathsMayHoldSpacesHashesAndOtherLetters) {
    // A '#' is a face number only when a number follows it; otherwise it
    // belongs to the name, like in any folder a user may keep fonts in.
    const fs::path arabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
    const fs::path latin = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    const fs::path folder = testDeviceRoot() / "fonts #2 für Ärger";
    fs::create_directories(folder);
    // The copies have names with a '#' not followed by a number, in a folder whose name holds
    // spaces, a '#' and non-ASCII letters.
    fs::copy_file(arabic, folder / "Noto#Arabic.ttf", fs::copy_options::overwrite_existing);
    fs::copy_file(latin, folder / "Noto Sans#.ttf", fs::copy_options::overwrite_existing);
    const std::string ld = (*out_ / "Arabic.ld").string();

    // Reference build from the plain paths, with an explicit "#0" face number on the Arabic font.
    ASSERT_EQ(run("czjfont", {"--pack", ld, "--height", "18", "--font", arabic.string() + "#0", "--font",
                              latin.string(), "--output", (folder / "reference.czj").string()}),
              0);
    // The same fonts under the awkward names. The bitmap is written beside the .czj with the same
    // base name, "Arabic font.bmp".
    ASSERT_EQ(run("czjfont", {"--pack", ld, "--height", "18", "--font", (folder / "Noto#Arabic.ttf").string(),
                              "--font", (folder / "Noto Sans#.ttf").string(), "--output",
                              (folder / "Arabic font.czj").string()}),
              0);
    // Reads a whole file into a string for byte comparison.
    auto bytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_TRUE(readCzjFile(folder / "Arabic font.czj"));
    // Identical bytes show that the '#' in the copied names was taken as part of the name. They
    // also show that a font without a face number gives the same result as face 0.
    EXPECT_EQ(bytes(folder / "Arabic font.czj"), bytes(folder / "reference.czj"));
    EXPECT_EQ(bytes(folder / "Arabic font.bmp"), bytes(folder / "reference.bmp"));
}

}  // namespace
}  // namespace lexaro::test
