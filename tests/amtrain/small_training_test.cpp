// A small run of the whole training: a few commands spoken by eSpeak NG
// voices, context-independent and context-dependent models (two phones with
// shorter units), both model files and the unit table; the models must then
// tell the commands apart when voices that training never heard speak them.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/dictionary/unit_inventory.h"
#include "engine/models/model_set.h"
#include "tests/support/device_fixture.h"
#include "tools/amtrain/phrase_scorer.h"
#include "tools/amtrain/training_pipeline.h"
#include "tools/amtrain/utterance_set.h"

namespace lexaro::amtrain {
namespace {

namespace fs = std::filesystem;

// The dictionary gives pronunciations both for training and for the phrases scored below. Without
// it the test is skipped.
const fs::path kLexicon = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
// The scorer picks among exactly these six phrases, so a guess would be right one time in six.
const std::vector<std::string> kCommands = {"Exit translator", "Weather online", "World clock",
                                            "Google maps",     "Show tab",       "Sound level"};

fs::path sourceRoot() {
    // tests/amtrain/<this file> -> the checkout
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

TEST(SmallTraining, YieldsModelsThatTellCommandsApart) {
    if (!fs::exists(kLexicon)) GTEST_SKIP() << "pocketsphinx-en-us is not installed";
    const fs::path dir = test::testDeviceRoot() / "amtrain";
    fs::create_directories(dir);
    {
        // The block closes the stream, so the file is complete before training reads it.
        std::ofstream out(dir / "commands.txt");
        for (const auto& c : kCommands) out << c << "\n";
    }
    TrainingOptions o;
    o.unitTable = sourceRoot() / "data/engine/units.txt";
    o.lexicons = {kLexicon};
    o.commandFiles = {dir / "commands.txt"};
    // Each command gives 14 renditions to the training corpus.
    o.commandRenditions = 14;
    o.voices = VoicePool::espeakOnly();
    o.independentMixtures = 2;
    o.pauseMixtures = 2;
    o.dependentMixtures = 2;
    o.framesPerGaussian = 40;
    o.maxUnits = 50;
    o.codebookSize = 32;
    o.outputFolder = dir / "out";
    // The held-out check inside runTraining is off; this test scores held-out voices itself below.
    o.checkHeldOut = false;
    o.seed = 5;
    // Per unit, G gets two states and K one instead of three; the loop further down checks those
    // counts in both files.
    o.phoneStates = {{"G", 2}, {"K", 1}};
    std::string error;
    std::vector<std::string> log;
    // The log lines are collected but not examined.
    ASSERT_TRUE(runTraining(o, [&](const std::string& line) { log.push_back(line); }, &error)) << error;

    std::string reason;
    auto cd = engine::ModelSet::tryLoad(o.outputFolder / "cd.hmm", &reason);
    ASSERT_TRUE(cd) << reason;
    auto cd1 = engine::ModelSet::tryLoad(o.outputFolder / "cd1.hmm", &reason);
    ASSERT_TRUE(cd1) << reason;
    // cd1.hmm is the file that must use tied Gaussians.
    EXPECT_TRUE(cd1->tiedGaussians());
    auto inventory = engine::UnitInventory::load(o.outputFolder / "units.txt", &error);
    ASSERT_TRUE(inventory) << error;

    // Every unit of the table has a model in both files, with its phone's states.
    for (uint16_t code : inventory->unitCodes()) {
        std::vector<uint16_t> states;
        EXPECT_TRUE(cd->expandUnit(code, states)) << code;
        EXPECT_TRUE(cd1->expandUnit(code, states)) << code;
    }
    for (const auto& row : inventory->rows()) {
        const std::string_view phone = inventory->phoneName(row.phone);
        // The expected count follows phoneStates: 2 for G, 1 for K, and 3 for every other phone.
        const size_t expected = phone == "G" ? 2 : phone == "K" ? 1 : 3;
        for (const engine::ModelSet* set : {&*cd, &*cd1}) {
            std::vector<uint16_t> states;
            ASSERT_TRUE(set->expandUnit(row.unit, states));
            EXPECT_EQ(states.size(), expected) << phone << " unit " << row.unit;
        }
    }

    SentencePhones phones;
    // readLexicon is given the trained table, so words map to its units.
    phones.addLexicon(*engine::readLexicon(kLexicon, *inventory, {}, &error));
    std::vector<std::vector<uint16_t>> phrases;
    std::vector<CorpusLine> lines;
    for (const auto& c : kCommands) {
        // Each command becomes the unit sequence that decidePhrase scores against.
        phrases.push_back(*unitsOfWords(*inventory, *phones.lookUp(c)));
        // Three held-out renditions per command give 18 utterances.
        lines.push_back({c, 3});
    }
    UtteranceSetOptions heldOut;
    heldOut.voices = VoicePool::heldOut();
    // The held-out voices use a seed of their own, not training's 5.
    heldOut.seed = 99;
    SynthesisStats stats;
    auto utterances = buildUtterances(lines, phones, heldOut, stats, [](const std::string&) {});
    ASSERT_EQ(utterances.size(), 3 * kCommands.size());

    int rightCd = 0, rightCd1 = 0;
    for (const auto& u : utterances) {
        // The utterance's index in kCommands is the right answer.
        const int truth = static_cast<int>(std::find(kCommands.begin(), kCommands.end(), u.text) - kCommands.begin());
        // 79 is the pause unit; best is the index of the winning phrase.
        if (decidePhrase(*cd, 79, phrases, u.features.data(), u.frames()).best == truth) ++rightCd;
        if (decidePhrase(*cd1, 79, phrases, u.features.data(), u.frames()).best == truth) ++rightCd1;
    }
    const int n = static_cast<int>(utterances.size());
    std::printf("held-out commands right: cd.hmm %d of %d, cd1.hmm %d of %d\n", rightCd, n, rightCd1, n);
    // With n = 18, integer division sets the bars at 14 right for cd.hmm and 10 for cd1.hmm.
    EXPECT_GE(rightCd, n * 8 / 10) << rightCd << " of " << n;
    EXPECT_GE(rightCd1, n * 6 / 10) << rightCd1 << " of " << n;
}

TEST(SmallTraining, RefusesStatesForAnUnknownPhoneOrOutOfRange) {
    const fs::path dir = test::testDeviceRoot() / "amtrain-states";
    // Each case pairs a phoneStates value with text the error must contain: an unknown phone, and
    // counts 0 and 4, which are outside 1 to 3.
    for (const auto& [states, complaint] : std::vector<std::pair<std::map<std::string, int>, std::string>>{
             {{{"QQ", 2}}, "QQ, which is no phone"}, {{{"G", 0}}, "1 to 3"}, {{{"G", 4}}, "1 to 3"}}) {
        TrainingOptions o;
        o.unitTable = sourceRoot() / "data/engine/units.txt";
        o.outputFolder = dir;
        o.phoneStates = states;
        o.checkHeldOut = false;
        std::string error;
        // Only the table, the output folder and the bad states are set. runTraining must return
        // false with the complaint in its error.
        EXPECT_FALSE(runTraining(o, [](const std::string&) {}, &error));
        EXPECT_NE(error.find(complaint), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace lexaro::amtrain
