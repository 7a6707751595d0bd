// The language packs the build ships: all load, share one tree, answer the
// two tests the phrasebook reads from the tree, speak in every language,
// and have the bitmap fonts their scripts need.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/settings/installed_languages.h"
#include "phrasebook/data/phrase_book.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

using namespace phrasebook;

// Every test loops over these names, and path() looks each one up in the registered map, so they
// must match the registered keys exactly.
const std::vector<std::u16string> kShipped{u"Arabic", u"English", u"French", u"German", u"Japanese", u"Spanish"};

class ShippedPacks : public ::testing::Test {
protected:
    void SetUp() override {
        // The packs lie beside the programs: let paths there count as the
        // program folder's, as they do for the programs themselves.
        ::setenv("LEXARO_BIN_DIR", binDir().c_str(), 1);
        // Registration has to come before installedLanguages(), because packs is a copy taken once
        // per test.
        settings::registerLanguagePacksIn(binDir());
        packs = settings::installedLanguages();
    }
    // Uses at(), so a name that was never registered throws and fails the test instead of loading
    // from an empty path.
    std::u16string path(const std::u16string& name) { return packs.at(name); }
    // Returns the text of the most recent message box, or an empty string if there was none; it is
    // streamed after failed loads to show why they failed.
    std::string lastBox() const { return boxes.count() ? boxes.text(boxes.count() - 1) : std::string(); }

    std::map<std::u16string, std::u16string> packs;
    platform::ScriptedMessageBoxes boxes;
};

// The map may hold more packs than the shipped six; only their presence is checked.
TEST_F(ShippedPacks, AreRegisteredByName) {
    std::vector<std::u16string> names;
    for (const auto& [name, file] : packs) names.push_back(name);
    for (const auto& name : kShipped)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << platform::utf16ToUtf8(name);
}

// English, loaded as source, gives the reference tree. Every pack loaded as destination must match
// it index by index in topic count, parent id and phrase count, so topics are compared by
// position, not by name.
TEST_F(ShippedPacks, AllLoadWithOneTree) {
    PhraseBook english;
    ASSERT_TRUE(english.loadSource(path(u"English"))) << lastBox();
    const auto& reference = english.language(Side::Source).topics();
    // More than 78 topics means topic index 78 exists, which EveryDestinationSpeaksEveryPhrase
    // reads.
    ASSERT_GT(reference.size(), 78u);
    for (const auto& name : kShipped) {
        PhraseBook book;
        ASSERT_TRUE(book.loadDestination(path(name))) << lastBox();
        const LanguageData& lang = book.language(Side::Destination);
        EXPECT_EQ(lang.languageName(), name);
        ASSERT_EQ(lang.topics().size(), reference.size());
        for (size_t t = 0; t < reference.size(); ++t) {
            EXPECT_EQ(lang.topics()[t].parentId, reference[t].parentId);
            EXPECT_EQ(lang.topics()[t].phrases.size(), reference[t].phrases.size());
            EXPECT_FALSE(lang.topics()[t].name.empty());
        }
    }
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(ShippedPacks, OnlyEnglishPassesForAnEnglishSource) {
    // One book is reused, so each expectation relies on loadSource replacing the previous source.
    PhraseBook book;
    for (const auto& name : kShipped) {
        ASSERT_TRUE(book.loadSource(path(name))) << lastBox();
        EXPECT_EQ(book.isEnglishSource(), name == u"English") << platform::utf16ToUtf8(name);
    }
    ASSERT_TRUE(book.loadSource(path(u"English")));
    // After the other packs, reloading English must bring English text back in pair (1, 1).
    EXPECT_TRUE(book.phrasePair(1, 1).source.starts_with(u"Wh"));
}

TEST_F(ShippedPacks, EveryDestinationSpeaksEveryPhrase) {
    for (const auto& name : kShipped) {
        PhraseBook book;
        ASSERT_TRUE(book.loadDestination(path(name))) << lastBox();
        EXPECT_FALSE(book.destinationIsTextOnly()) << platform::utf16ToUtf8(name);
        EXPECT_GT(book.soundSize(Side::Destination, 78, 0), 0u);
        int silent = 0;
        for (const Topic& topic : book.language(Side::Destination).topics())
            for (const Phrase& phrase : topic.phrases) silent += phrase.soundSize == 0;
        EXPECT_EQ(silent, 0) << platform::utf16ToUtf8(name);
    }
}

TEST_F(ShippedPacks, BitmapFontScriptsDrawEveryCharacter) {
    for (const auto& name : kShipped) {
        PhraseBook book;
        ASSERT_TRUE(book.loadSource(path(name))) << lastBox();
        const LanguageData& lang = book.language(Side::Source);
        // Japanese and Arabic are the only bitmap-font scripts, and only Arabic runs right to
        // left; the other packs skip the glyph check.
        EXPECT_EQ(lang.specialScript(), name == u"Japanese" || name == u"Arabic");
        EXPECT_EQ(lang.rightToLeft(), name == u"Arabic");
        if (!lang.specialScript()) continue;
        ASSERT_FALSE(lang.font().empty()) << platform::utf16ToUtf8(name);
        ASSERT_FALSE(lang.font().stripPath().empty());
        int missing = 0;
        for (const Topic& topic : lang.topics())
            for (const Phrase& phrase : topic.phrases)
                for (char16_t c : phrase.text) missing += c != u' ' && !lang.font().glyph(c);
        EXPECT_EQ(missing, 0) << platform::utf16ToUtf8(name);
    }
}

}  // namespace
}  // namespace lexaro::test
