// The dictionary, unit inventory and letter-to-sound model the build ships
// in build/bin, loaded the way the engine loads them.
#include <gtest/gtest.h>

#include "engine/dictionary/engine_lexicon.h"
#include "engine/dictionary/unit_inventory.h"
#include "platform/message_box.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

namespace fs = std::filesystem;
using namespace engine;

class ShippedData : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy, so that installing a dictionary never touches build/bin;
        // a fresh one for each test, since the tests of a program share the root.
        dir_ = testDeviceRoot() / "engine";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const char* name : {"r.phs", "p.dat", "units.txt"}) fs::copy_file(binDir() / name, dir_ / name);
    }
    fs::path dir_;
};

TEST_F(ShippedData, EngineLoadsItAndTranscribesEverydayPhrases) {
    platform::ScriptedMessageBoxes boxes;
    auto lexicon = EngineLexicon::open(dir_);
    ASSERT_TRUE(lexicon);
    ASSERT_TRUE(lexicon->letterToSound()) << lexicon->letterToSoundProblem();
    auto transcriber = lexicon->transcriber();
    for (const char* text : {"Where is the railway station?", "How much does it cost?", "I don't understand.",
                             "Can I have the bill, please?", "Thank you!"}) {
        auto phrase = transcriber.transcribe(text, false);
        EXPECT_FALSE(phrase.placeholder) << text;
    }
    EXPECT_EQ(boxes.count(), 0u);

    // HH AH L OW through the shipped inventory (whose context rows the
    // acoustic-model trainer writes).
    std::string error;
    auto inventory = UnitInventory::load(dir_ / "units.txt", &error);
    ASSERT_TRUE(inventory) << error;
    std::vector<PhoneId> hello;
    for (const char* phone : {"HH", "AH", "L", "OW"}) hello.push_back(*inventory->phoneByName(phone));
    EXPECT_EQ(transcriber.transcribe("hello", false).units, *inventory->unitsOfWord(hello));
}

// The letter-to-sound model is read only when the ranked mode first meets a
// word the dictionary lacks: a damaged "p.dat" goes unnoticed until then,
// and then only leaves that phrase a placeholder.
TEST_F(ShippedData, LetterToSoundIsReadWhenAWordFirstNeedsIt) {
    platform::ScriptedMessageBoxes boxes;
    fs::resize_file(dir_ / "p.dat", 100);
    auto lexicon = EngineLexicon::open(dir_);
    ASSERT_TRUE(lexicon);
    auto transcriber = lexicon->transcriber();
    EXPECT_FALSE(transcriber.transcribe("Where is the station?", true).placeholder);
    EXPECT_FALSE(transcriber.transcribe("Where is the station?", false).placeholder);
    EXPECT_TRUE(lexicon->letterToSoundProblem().empty());  // not tried yet
    EXPECT_TRUE(transcriber.transcribe("Where is Flurbington?", true).placeholder);
    EXPECT_FALSE(lexicon->letterToSoundProblem().empty());
    EXPECT_EQ(lexicon->letterToSound(), nullptr);
    EXPECT_EQ(boxes.count(), 0u);

    // With the model intact the same word is pronounced by rule.
    fs::copy_file(binDir() / "p.dat", dir_ / "p.dat", fs::copy_options::overwrite_existing);
    auto intact = EngineLexicon::open(dir_);
    ASSERT_TRUE(intact);
    EXPECT_FALSE(intact->transcriber().transcribe("Where is Flurbington?", true).placeholder);
    EXPECT_TRUE(intact->letterToSoundProblem().empty());
}

TEST_F(ShippedData, LetterToSoundReadsNewWordsAndNumbers) {
    auto lexicon = EngineLexicon::open(dir_);
    ASSERT_TRUE(lexicon && lexicon->letterToSound());
    const LetterToSound& lts = *lexicon->letterToSound();
    auto names = [&](std::string_view word) {
        std::string result;
        for (PhoneId p : lts.phones(word)) result += (result.empty() ? "" : " ") + std::string(lts.inventory().phoneName(p));
        return result;
    };
    EXPECT_EQ(names("12"), "T W EH L V");
    EXPECT_EQ(names("Flurbing"), "F L ER B IH NG");
    EXPECT_EQ(names("Gate12"), "G EY T T W EH L V");
    EXPECT_EQ(names("Schmidt"), "SH M IH T");
}

TEST_F(ShippedData, DictionaryFailureEndsTheStart) {
    platform::ScriptedMessageBoxes boxes;
    fs::resize_file(dir_ / "r.phs", 500);
    EXPECT_FALSE(EngineLexicon::open(dir_));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.text(0), (dir_ / "r.phs").string() + ": unexpected end of file");
}

}  // namespace
}  // namespace lexaro::test
