// Letter-to-sound: training a small model, converting words with it, the
// model file and its checks, and numbers read as words.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "engine/dictionary/letter_to_sound.h"
#include "engine/dictionary/lts_model.h"
#include "engine/dictionary/number_words.h"
#include "tests/dictionary/phs_fixtures.h"
#include "tests/support/device_fixture.h"
#include "tools/ltstrain/lts_trainer.h"

namespace lexaro::test {
namespace {

using namespace engine;

// A regular little language: each letter (or "sh", "ee") has one sound.
const char* kLexicon =
    "bat B AE T\n" "cat K AE T\n" "tab T AE B\n" "dot D AA T\n" "cot K AA T\n"
    "tot T AA T\n" "mat M AE T\n" "sat S AE T\n" "tin T IH N\n" "bin B IH N\n"
    "sin S IH N\n" "mob M AA B\n" "sob S AA B\n" "nod N AA D\n" "sod S AA D\n"
    "dim D IH M\n" "ship SH IH P\n" "shin SH IH N\n" "shot SH AA T\n" "beet B IY T\n"
    "meet M IY T\n" "seed S IY D\n" "need N IY D\n" "deed D IY D\n" "teen T IY N\n"
    "bit B IH T\n" "pit P IH T\n" "pat P AE T\n" "pot P AA T\n" "top T AA P\n";

// Trains an order-3 model on kLexicon with the given minimum counts, which are empty by default.
// Training and parse errors are reported through EXPECT.
LtsModel trainSmallModel(const UnitInventory& units, std::vector<uint32_t> minCounts = {}) {
    std::string error;
    auto lexicon = parseLexicon(kLexicon, units, {}, &error);
    EXPECT_TRUE(lexicon) << error;
    ltstrain::TrainingOptions options;
    options.ngram.order = 3;
    options.ngram.minCounts = std::move(minCounts);
    auto model = ltstrain::trainLetterToSound(*lexicon, units, options, nullptr, &error);
    EXPECT_TRUE(model) << error;
    return *model;
}

// Turns phone ids into names, so that failures print readable phones.
std::vector<std::string> names(const UnitInventory& units, const std::vector<PhoneId>& phones) {
    std::vector<std::string> result;
    for (PhoneId p : phones) result.emplace_back(units.phoneName(p));
    return result;
}

TEST(LetterToSound, PronouncesWordsItNeverSaw) {
    auto units = shippedUnits();
    std::string error;
    auto lts = LetterToSound::fromModel(trainSmallModel(units), units, &error);
    ASSERT_TRUE(lts) << error;
    using Phones = std::vector<std::string>;
    // None of these words is in kLexicon; each is put together from letter patterns the model
    // learnt, and upper case reads the same as lower case.
    EXPECT_EQ(names(units, lts->phones("cab")), (Phones{"K", "AE", "B"}));
    EXPECT_EQ(names(units, lts->phones("sheet")), (Phones{"SH", "IY", "T"}));
    EXPECT_EQ(names(units, lts->phones("DIP")), (Phones{"D", "IH", "P"}));
    // OEM code page 437: 0x83 is a with circumflex, read as a.
    EXPECT_EQ(names(units, lts->phones("c\x83" "b")), (Phones{"K", "AE", "B"}));
    // Characters the model never saw are skipped.
    EXPECT_EQ(names(units, lts->phones("c-a_b")), (Phones{"K", "AE", "B"}));
    std::vector<PhoneId> cab;
    for (const char* phone : {"K", "AE", "B"}) cab.push_back(*units.phoneByName(phone));
    // units() gives the same units the inventory gives for the word's phone sequence.
    EXPECT_EQ(lts->units("cab"), *units.unitsOfWord(cab));  // each phone's unit in its context
}

TEST(LetterToSound, GivesNothingForWordsWithoutKnownLetters) {
    auto units = shippedUnits();
    std::string error;
    auto lts = LetterToSound::fromModel(trainSmallModel(units), units, &error);
    ASSERT_TRUE(lts) << error;
    // Empty input, punctuation only, letters absent from the lexicon and high bytes all give empty
    // phones and empty units.
    for (const char* word : {"", "@@", "qqq", "\xfe\xfe"}) {
        EXPECT_TRUE(lts->phones(word).empty()) << word;
        EXPECT_TRUE(lts->units(word).empty()) << word;
    }
}

// Scoring from any context must give a proper distribution over the next
// token; a wrong backoff weight shows up as a sum far from 1.
TEST(LetterToSound, EveryContextSpreadsProbabilityOne) {
    auto units = shippedUnits();
    // The second run prunes with minimum counts of 1, 2 and 2, which changes the backoff weights
    // that must still keep the sum at 1.
    for (auto minCounts : {std::vector<uint32_t>{}, std::vector<uint32_t>{1, 2, 2}}) {
        LtsModel model = trainSmallModel(units, minCounts);
        for (uint32_t node = 0; node < model.nodes.size(); ++node) {
            double sum = 0;
            for (uint16_t token = 0; token < model.tokens.size(); ++token) {
                // The start token is only ever a context, never predicted, so it is left out of
                // the distribution.
                if (token == LtsModel::kStartToken) continue;
                double cost = 0;
                // Walks the backoff chain from the node, adding each backoff cost, until some node
                // has an arc for the token, and then adds that arc's cost.
                for (uint32_t n = node;;) {
                    if (const auto* arc = model.findArc(n, token)) {
                        cost += arc->cost;
                        break;
                    }
                    // A node without a backoff that also has no arc would leave the token without
                    // a score; ASSERT stops the test before kNoNode is used as an index.
                    ASSERT_NE(model.nodes[n].backoff, LtsModel::kNoNode);
                    cost += model.nodes[n].backoffCost;
                    n = model.nodes[n].backoff;
                }
                // Costs are negative log probabilities scaled by kCostScale; for example, a cost
                // of 0 adds a probability of 1.
                sum += std::exp(-cost / LtsModel::kCostScale);
            }
            EXPECT_NEAR(sum, 1.0, 0.01) << "node " << node << " of " << model.nodes.size();
        }
    }
}

TEST(LetterToSound, ModelFileRoundTripsAndRejectsDamage) {
    auto units = shippedUnits();
    LtsModel model = trainSmallModel(units);
    auto bytes = serializeLtsModel(model);
    std::string error;
    auto back = parseLtsModel(bytes, &error);
    ASSERT_TRUE(back) << error;
    // Serialising the parsed model gives the original bytes back exactly.
    EXPECT_EQ(serializeLtsModel(*back), bytes);

    auto flipped = bytes;
    // One flipped bit in the middle is caught by the CRC, which is the first check that fails
    // here.
    flipped[flipped.size() / 2] ^= 0x04;
    EXPECT_FALSE(parseLtsModel(flipped, &error));
    EXPECT_EQ(error, "the model is damaged (CRC check failed)");

    auto cut = bytes;
    // Dropping the last 8 bytes is reported as a size mismatch with the header.
    cut.resize(cut.size() - 8);
    EXPECT_FALSE(parseLtsModel(cut, &error));
    EXPECT_EQ(error, "the model's size does not match its header");

    // Thirty zero bytes are not recognised as a model at all.
    EXPECT_FALSE(parseLtsModel(std::vector<uint8_t>(30, 0), &error));
    EXPECT_EQ(error, "not a letter-to-sound model");

    // Damage with a fresh CRC: indices out of range and a backoff loop, which
    // would otherwise hang the converter.
    auto loop = model;
    // Each of these models is serialised again, so its CRC is correct and only the structure
    // checks can refuse it; here node 1 backs off to itself.
    loop.nodes[1].backoff = 1;
    EXPECT_FALSE(parseLtsModel(serializeLtsModel(loop), &error));
    EXPECT_EQ(error, "the model is damaged: backoff links form a loop");
    auto stray = model;
    // An arc target equal to the node count is one past the last node.
    stray.arcs[0].target = uint32_t(stray.nodes.size());
    EXPECT_FALSE(parseLtsModel(serializeLtsModel(stray), &error));
    EXPECT_EQ(error, "the model is damaged: bad arc 0");
    auto phone = model;
    // Gives token 2 a single phone with index 200, which the check refuses with that token's
    // message.
    phone.tokens[2].phones[0] = 200;
    phone.tokens[2].phoneCount = 1;
    EXPECT_FALSE(parseLtsModel(serializeLtsModel(phone), &error));
    EXPECT_EQ(error, "the model is damaged: token 2 names no phone");
}

TEST(LetterToSound, BackoffCheckFinishesOnLongChainsAndHugeOrders) {
    // A model file states its own order: checking that every backoff chain
    // ends must not walk each chain again from every node (or a loop up to
    // a huge order), or a damaged "p.dat" would hold the engine for minutes.
    constexpr uint32_t kNodes = 300000;
    LtsModel chain;
    chain.order = 0xFFFFFFFF;
    chain.tokens.resize(2);
    chain.nodes.resize(kNodes);
    for (uint32_t n = 1; n < kNodes; ++n) chain.nodes[n].backoff = n - 1;  // node 0 is the root
    // kNodes + 1 zero offsets give every node an empty arc range, so only the backoff links are
    // checked.
    chain.arcStart.assign(kNodes + 1, 0);
    LtsModel loop = chain;
    // Linking the root to the last node turns the chain into one loop.
    loop.nodes[0].backoff = kNodes - 1;
    LtsModel shallow = chain;
    // With this order the deepest node's chain is one step longer than the order allows.
    shallow.order = kNodes - 2;  // the deepest node is one step too deep

    struct Outcome {
        std::atomic<bool> finished{false};
        bool chainValid = false, loopValid = true, shallowValid = true;
        std::string loopError;
    };
    // Held through a shared_ptr, and the models are captured by value, so a detached thread still
    // owns everything it uses.
    auto outcome = std::make_shared<Outcome>();
    // The checks run on their own thread so that a check that hangs fails this test after 20
    // seconds rather than blocking the whole run.
    std::thread checker([outcome, chain, loop, shallow] {
        outcome->chainValid = chain.isConsistent(nullptr);
        outcome->loopValid = loop.isConsistent(&outcome->loopError);
        outcome->shallowValid = shallow.isConsistent(nullptr);
        outcome->finished = true;
    });
    if (!waitUntil([&] { return outcome->finished.load(); }, std::chrono::seconds(20))) {
        // Detached so that a thread that is still running is not destroyed while joinable, which
        // would call std::terminate.
        checker.detach();
        FAIL() << "the backoff check did not finish";
    }
    checker.join();
    EXPECT_TRUE(outcome->chainValid);
    EXPECT_FALSE(outcome->loopValid);
    EXPECT_EQ(outcome->loopError, "backoff links form a loop");
    EXPECT_FALSE(outcome->shallowValid);
}

TEST(LetterToSound, ModelNamingAnUnknownPhoneIsRefused) {
    auto units = shippedUnits();
    LtsModel model = trainSmallModel(units);
    // Renaming phone 0 to a name the inventory lacks makes fromModel refuse the model, naming that
    // phone.
    model.phoneNames[0] = "QQ";
    std::string error;
    EXPECT_FALSE(LetterToSound::fromModel(model, units, &error));
    EXPECT_EQ(error, "the letter-to-sound model uses phone 'QQ', which the unit inventory lacks");
    // load also fails on a file that does not exist.
    EXPECT_FALSE(LetterToSound::load(testDeviceRoot() / "none.dat", units, &error));
}

TEST(NumberWords, ReadsNumbersAsEnglishWords) {
    using Words = std::vector<std::string>;
    struct Case {
        const char* digits;
        Words words;
    } cases[] = {
        {"0", {"zero"}},
        {"7", {"seven"}},
        {"12", {"twelve"}},
        {"40", {"forty"}},
        {"99", {"ninety", "nine"}},
        {"100", {"one", "hundred"}},
        {"2024", {"two", "thousand", "twenty", "four"}},
        {"1000001", {"one", "million", "one"}},
        {"999999999", {"nine", "hundred", "ninety", "nine", "million", "nine", "hundred", "ninety", "nine",
                       "thousand", "nine", "hundred", "ninety", "nine"}},
        {"007", {"zero", "zero", "seven"}},
        {"1234567890", {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "zero"}},
        {"", {}},
        {"1a", {}},
    };
    // Values up to 999,999,999 are read as words. "007" and the ten-digit value are read digit by
    // digit, and an empty string or one that is not all digits gives no words.
    for (const Case& c : cases) EXPECT_EQ(numberWords(c.digits), c.words) << c.digits;
}

}  // namespace
}  // namespace lexaro::test
