// Loading a dictionary: every check with its message, and files built to
// make a careless reader step outside the data it read.
#include <gtest/gtest.h>

#include <functional>

#include "engine/dictionary/phs_dictionary.h"
#include "platform/message_box.h"
#include "tests/dictionary/phs_fixtures.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

using namespace engine;

// Loads the bytes and returns the one message shown ("" when it loaded).
std::string loadMessage(const std::vector<uint8_t>& bytes, std::filesystem::path* pathOut = nullptr) {
    platform::ScriptedMessageBoxes boxes;
    auto path = writeTestFile("case.phs", bytes);
    if (pathOut) *pathOut = path;
    auto dict = PhsLoad(path);
    if (dict) {
        // Whatever loads must also stand being searched.
        for (const auto& entry : sampleWords()) PhsFind(dict.get(), entry.word);
        return boxes.count() == 0 ? "" : "loaded, yet a box was shown";
    }
    if (boxes.count() != 1) return "expected one box, got " + std::to_string(boxes.count());
    EXPECT_EQ(boxes.caption(0), "VeZir");
    EXPECT_EQ(boxes.shown()[0].flags, platform::kMbOk | platform::kMbIconStop | platform::kMbSetForeground);
    return boxes.text(0);
}

TEST(PhsLoad, LoadsAWellFormedFileSilently) {
    auto bytes = sampleImage();
    EXPECT_EQ(loadMessage(bytes), "");
    std::u16string error;
    auto dict = PhsLoadSilently(writeTestFile("ok.phs", bytes), &error);
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->slotCount, readU32(bytes, 12));
    EXPECT_EQ(dict->dataSize, readU32(bytes, 20));
    EXPECT_EQ(dict->unitsPerCharacter(), 3);  // "ox": 5 units over 2 letters
}

struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
    const char* message;
};

TEST(PhsLoad, RejectsHeadersAndSizesItCannotRead) {
    const Damage cases[] = {
        {"one byte too many", [](auto& b) { b.push_back(0); }, "unsupported version"},
        {"data area cut short", [](auto& b) { b.erase(b.end() - 2, b.end()); }, "unsupported version"},
        {"size field disagrees",
         [](auto& b) {
             writeU32(b, 20, readU32(b, 20) + 2);
             refreshCheckValue(b);
         },
         "unsupported version"},
        {"version 23", [](auto& b) { writeU16(b, 4, 23); }, "unsupported version"},
        {"another magic", [](auto& b) { b[3] = '?'; }, "file is not a dictionary"},
        {"text file", [](auto& b) { b.assign(2000, 'x'); }, "file is not a dictionary"},
        {"flipped data byte", [](auto& b) { b[b.size() - 3] ^= 0x01; }, "CRC check failed"},
        {"flipped slot byte", [](auto& b) { b[1024 + 5] ^= 0x80; }, "CRC check failed"},
        {"flipped spare header byte", [](auto& b) { b[500] ^= 0x10; }, "CRC check failed"},
        {"no slots",
         [](auto& b) {
             writeU32(b, 12, 0);
             refreshCheckValue(b);
         },
         "file is not a dictionary"},
    };
    for (const Damage& c : cases) {
        auto bytes = sampleImage();
        c.apply(bytes);
        EXPECT_EQ(loadMessage(bytes), c.message) << c.name;
    }
}

TEST(PhsLoad, IgnoresTheHeaderBytesOutsideTheCheckValue) {
    auto bytes = sampleImage();
    bytes[6] ^= 0xFF;  // "not used by the reader", before byte 12
    bytes[7] ^= 0xFF;
    EXPECT_EQ(loadMessage(bytes), "");
}

TEST(PhsLoad, ReportsUnreadableAndShortFilesWithTheirPath) {
    auto full = sampleImage();
    std::filesystem::path path;
    auto huge = full;
    writeU32(huge, 12, 0x40000001);
    refreshCheckValue(huge);
    const std::vector<uint8_t> cases[] = {
        {full.begin(), full.begin() + 100},   // shorter than the header
        {full.begin(), full.begin() + 1030},  // the slot table runs past the end
        huge,  // 4 N does not fit in 32 bits: 4 N + 1024 would wrap to a small number
    };
    for (const auto& bytes : cases) {
        std::string message = loadMessage(bytes, &path);
        EXPECT_EQ(message, path.string() + ": unexpected end of file");
    }

    platform::ScriptedMessageBoxes boxes;
    auto missing = testDeviceRoot() / "missing.phs";
    EXPECT_FALSE(PhsLoad(missing));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.text(0), missing.string() + ": No such file or directory");
    EXPECT_FALSE(PhsLoad(testDeviceRoot()));
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.text(1), testDeviceRoot().string() + ": Is a directory");
}

// Structures that pass the check value (it is recomputed) but point outside
// the data area. Without the structure checks each of these would make a
// lookup read past the end of the buffer, which the address sanitizer
// catches.
TEST(PhsLoad, RejectsStructuresReachingOutsideTheDataArea) {
    // A single bucket holding every word, so the first entry sits at data
    // offset 4 and the last entry ends the data area.
    auto base = sampleImage(false, 1);
    const size_t data = dataAreaAt(base);
    const uint32_t size = readU32(base, 20);
    const Damage cases[] = {
        {"slot beyond the data", [&](auto& b) { writeU32(b, 1024, size + 64); }, nullptr},
        {"bucket count in the last two bytes", [&](auto& b) { writeU32(b, 1024, size - 2); }, nullptr},
        {"slot at an odd offset", [&](auto& b) { writeU32(b, 1024, 3); }, nullptr},
        {"slot at 0xFFFFFFFE", [&](auto& b) { writeU32(b, 1024, 0xFFFFFFFE); }, nullptr},
        {"count beyond the entries", [&](auto& b) { writeU16(b, data + 2, 60000); }, nullptr},
        {"entry length beyond the data", [&](auto& b) { b[data + 4] = 255; }, nullptr},
        {"last word without terminator",
         [&](auto& b) {
             // Overwrite the last word's terminator and padding.
             for (size_t i = b.size() - 2; i < b.size(); ++i)
                 if (b[i] == 0) b[i] = 'z';
         },
         nullptr},
        {"empty word",
         [&](auto& b) {
             size_t n = b[data + 4];
             b[data + 4 + ((3 * n + 1) & ~size_t(1)) + 2] = 0;
         },
         nullptr},
    };
    for (const Damage& c : cases) {
        for (bool bigEndian : {false, true}) {
            auto bytes = base;
            c.apply(bytes);
            if (bigEndian) {
                // The same damage in a big-endian file: the byte-order
                // conversion walks the buckets before anything else does.
                bytes[17] = 1;
                for (size_t s = 1024; s < data; s += 4) std::swap(bytes[s], bytes[s + 3]), std::swap(bytes[s + 1], bytes[s + 2]);
                std::swap(bytes[data + 2], bytes[data + 3]);
            }
            refreshCheckValue(bytes);
            EXPECT_EQ(loadMessage(bytes), "file is not a dictionary") << c.name << (bigEndian ? " (big-endian)" : "");
        }
    }
}

// A sound file never lets two slots share a bucket. Letting that through
// would let a small crafted file make the checks walk one long bucket again
// and again.
TEST(PhsLoad, RejectsSharedBuckets) {
    auto base = sampleImage();
    const size_t slots = readU32(base, 12);
    std::vector<size_t> used;
    for (size_t s = 0; s < slots; ++s)
        if (readU32(base, 1024 + 4 * s) != 0) used.push_back(1024 + 4 * s);
    ASSERT_GE(used.size(), 2u);

    auto shared = base;
    writeU32(shared, used[1], readU32(shared, used[0]));
    refreshCheckValue(shared);
    EXPECT_EQ(loadMessage(shared), "file is not a dictionary");
}

}  // namespace
}  // namespace lexaro::test
