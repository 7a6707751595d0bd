// The unit inventory: phones in their word context to unit codes.
#include <gtest/gtest.h>

#include "engine/dictionary/unit_inventory.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

using engine::UnitInventory;

constexpr std::string_view kHeader =
    "pause 79\n"
    "placeholder 1\n"
    "phone T 0\n"
    "phone S 1\n"
    "phone R 2\n"
    "phone AA 3\n"
    "class VOWEL AA\n";

// Parses the header plus the given rows; on failure it records a test failure with the parser's
// message and returns an empty inventory so the caller can go on.
UnitInventory parse(std::string_view rows) {
    std::string error;
    auto inv = UnitInventory::parse(std::string(kHeader) + std::string(rows), &error);
    EXPECT_TRUE(inv) << error;
    return inv ? *inv : UnitInventory();
}

// Named phones rank above classes, which rank above "*" and "#"; a word edge counts as a "#"
// neighbour. For {S, T, R, T, S} the second T has R on its left and S on its right, matching no T
// row except "T * *", so it gets 10.
TEST(UnitInventory, MostSpecificRowWinsAndTiesGoToTheEarlierRow) {
    auto inv = parse(
        "T * * -> 10\n"
        "S * * -> 11\n"
        "R * * -> 12\n"
        "AA * * -> 13\n"
        "T S R -> 100\n"       // T between S and R
        "T S * -> 101\n"       // after S
        "T * R -> 102\n"       // before R; as specific as the row above
        "T VOWEL * -> 103\n"   // after a vowel: a class counts less than a phone
        "T # * -> 104\n"       // first in the word
        "AA * # -> 105\n");    // last in the word
    auto T = *inv.phoneByName("T"), S = *inv.phoneByName("S"), R = *inv.phoneByName("R"), AA = *inv.phoneByName("AA");
    struct Case {
        std::vector<engine::PhoneId> word;
        std::vector<uint16_t> units;
    } cases[] = {
        {{S, T, R}, {11, 100, 12}},
        {{S, T, AA}, {11, 101, 105}},
        {{AA, T, R}, {13, 102, 12}},    // "T * R" (2) beats "T VOWEL *" (1)
        {{S, T, R, T, S}, {11, 100, 12, 10, 11}},
        {{AA, T, S}, {13, 103, 11}},
        {{T, AA}, {104, 105}},
        {{T}, {104}},
        {{R, T}, {12, 10}},
        {{S, T}, {11, 101}},            // last in the word: "T * R" does not apply
    };
    // Every phone of the word gets one unit, so each result has the word's length; no case here
    // falls back to the placeholder.
    for (const Case& c : cases) {
        auto units = inv.unitsOfWord(c.word);
        ASSERT_TRUE(units);
        EXPECT_EQ(*units, c.units);
    }
    // "T S *" and "T * R" are equally specific: the earlier row wins.
    EXPECT_EQ(inv.unitOf(T, S, R), 100u);
    // Without the "T S R" row the two equally specific rows compete, and the earlier one, 101,
    // wins.
    auto tie = parse("T * * -> 10\nS * * -> 11\nR * * -> 12\nAA * * -> 13\nT S * -> 101\nT * R -> 102\n");
    EXPECT_EQ(tie.unitOf(T, S, R), 101u);
    // A phone id the inventory does not hold gives no unit at all rather than the placeholder
    // code.
    EXPECT_FALSE(inv.unitOf(200, std::nullopt, std::nullopt));
    // Every distinct code in ascending order, including the placeholder 1 and the pause 79 from
    // the header along with the row codes.
    EXPECT_EQ(inv.unitCodes(), (std::vector<uint16_t>{1, 10, 11, 12, 13, 79, 100, 101, 102, 103, 104, 105}));
}

// Each bad table yields no inventory. Errors tied to a row carry its line; whole-table checks (a
// phone lacking its "* *" row, no pause, no phones) have no line. Unit codes run 0 to 1023, phone
// bytes 0 to 254, and the pause must be 79 and can't be reused by a row.
TEST(UnitInventory, RejectsBadTablesNamingTheLine) {
    const std::string general = "T * * -> 10\nS * * -> 11\nR * * -> 12\nAA * * -> 13\n";
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {std::string(kHeader) + "T * * -> 10\nS * * -> 11\nR * * -> 12\n", "phone 'AA' has no \"* *\" row"},
        {std::string(kHeader) + general + "T * * -> 14\n", "line 12: a row for this phone and context already exists"},
        {std::string(kHeader) + general + "X * * -> 14\n", "line 12: unknown phone 'X'"},
        {std::string(kHeader) + general + "T Q * -> 14\n", "line 12: unknown context 'Q'"},
        {std::string(kHeader) + general + "T S * -> 1024\n", "line 12: unit code must be a number from 0 to 1023"},
        {std::string(kHeader) + general + "T S * -> 79\n", "line 12: unit 79 is reserved for the pause"},
        {std::string(kHeader) + general + "T S * 14\n", "line 12: expected \"PHONE LEFT RIGHT -> CODE\""},
        {std::string(kHeader) + general + "phone K 0\n", "line 12: phone byte 0 is already used by 'T'"},
        {std::string(kHeader) + general + "phone K 255\n", "line 12: phone byte must be a number from 0 to 254"},
        {std::string(kHeader) + general + "class V X\n", "line 12: unknown phone 'X'"},
        {"placeholder 1\nphone T 0\nT * * -> 10\n", "no pause unit declared"},
        {"pause 80\nplaceholder 1\nphone T 0\nT * * -> 10\n", "line 1: the engine's pause unit is 79"},
        {"pause 79\nplaceholder 1\n", "no phones declared"},
    };
    // The error string is fresh for each case, so a message left by an earlier case can't make a
    // later one pass.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(UnitInventory::parse(c.text, &error));
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// A default-constructed inventory answers every lookup with an empty or absent result rather than
// failing.
TEST(UnitInventory, AnEmptyInventoryKnowsNoPhone) {
    UnitInventory inv;
    EXPECT_FALSE(inv.hasPhone(0));
    EXPECT_EQ(inv.phoneName(0), "");
    EXPECT_FALSE(inv.unitOf(0, std::nullopt, std::nullopt));
    EXPECT_FALSE(inv.phoneByName("AA"));
}

// Reads the table the build ships, so the counts follow that file: every phone must have a
// context-free unit from 10 up to below kUnitCodeLimit that isn't the pause code.
TEST(UnitInventory, ShippedTableMapsTheLexiconPhones) {
    std::string error;
    auto inv = UnitInventory::load(binDir() / "units.txt", &error);
    ASSERT_TRUE(inv) << error;
    EXPECT_EQ(inv->phones().size(), 39u);
    EXPECT_EQ(inv->pauseUnit(), 79);
    EXPECT_EQ(inv->placeholderUnit(), 1);
    for (const auto& phone : inv->phones()) {
        auto unit = inv->unitOf(phone.id, std::nullopt, std::nullopt);
        ASSERT_TRUE(unit);
        EXPECT_GE(*unit, 10);
        EXPECT_LT(*unit, engine::kUnitCodeLimit);
        EXPECT_NE(*unit, 79);
    }
    // Each phone's context-free row keeps its code; context rows (written by
    // the acoustic-model trainer) may map particular neighbours elsewhere.
    auto contextFreeUnit = [&](const char* name) -> int {
        // Finds the phone's row with both contexts Any; -1 marks that no such row exists, failing
        // the expectation that follows.
        for (const auto& row : inv->rows())
            if (row.phone == *inv->phoneByName(name) && row.left.kind == UnitInventory::Context::Kind::Any &&
                row.right.kind == UnitInventory::Context::Kind::Any)
                return row.unit;
        return -1;
    };
    EXPECT_EQ(contextFreeUnit("AA"), 10);
    EXPECT_EQ(contextFreeUnit("ZH"), 48);
}

}  // namespace
}  // namespace lexaro::test
