// A program that exports "_HDL_Report_Error@4" receives the dictionary
// library's messages instead of a message box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dictionary/phs_dictionary.h"
#include "engine/dictionary/phs_report.h"
#include "platform/message_box.h"
#include "tests/dictionary/phs_fixtures.h"

namespace {
std::vector<std::string>& received() {
    static std::vector<std::string> messages;
    return messages;
}
}  // namespace

extern "C" void reportDictionaryError(const char* message) { received().emplace_back(message); }

// The exported name is an alias: a function body under a quoted asm name
// breaks when the compiler splits off a ".cold" part. The linker keeps the
// name as "_HDL_Report_Error" of version "4".
extern "C" void exportedHook(const char* message) __asm__("\"_HDL_Report_Error@4\"")
    __attribute__((alias("reportDictionaryError")));

namespace lexaro::test {
namespace {

using namespace engine;

TEST(PhsErrorHook, ExportedHookReceivesEveryMessageAsSystemCodePageText) {
    ASSERT_NE(phsErrorHook(), nullptr);
    platform::ScriptedMessageBoxes boxes;
    received().clear();

    auto image = sampleImage();
    image.push_back(0);
    EXPECT_FALSE(PhsLoad(writeTestFile("long.phs", image)));

    std::u16string error;
    auto dict = PhsLoadSilently(writeTestFile("ok.phs", sampleImage()), &error);
    ASSERT_TRUE(dict);
    // 0x82 is e acute in the OEM page 437; the hook gets it in the system
    // page 1252, where it is 0xE9.
    EXPECT_FALSE(PhsTranscribeWord(dict.get(), "caf\x82", false));

    EXPECT_EQ(received(), (std::vector<std::string>{"unsupported version",
                                                    "cannot find transcription for word 'caf\xe9'"}));
    EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
}  // namespace lexaro::test
