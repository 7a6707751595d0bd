// The loaded language pair: loading and its message, the lookups of the
// phrasebook pages, sounds, run-time topics and the two tests read from
// the tree (English source, text-only destination).
#include <gtest/gtest.h>

#include "phrasebook/data/phrase_book.h"
#include "platform/message_box.h"
#include "tests/phrasebook/pack_fixture.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

using namespace phrasebook;

// Each test gets freshly written English and French packs. Members are initialised in declaration
// order, so `dir` must stay above the pack paths that use it, and `boxes` is in place before any
// load. `boxes` records message boxes instead of showing them.
class PhraseBookTest : public ::testing::Test {
protected:
    std::filesystem::path dir = testDeviceRoot() / "packs";
    // The English pack has "Where is it?" as phrase 1 of topic 1; every French text begins with
    // "fr ".
    std::u16string english = writePack(dir, "English", samplePack(u"English", u"", true)).u16string();
    std::u16string french = writePack(dir, "French", samplePack(u"French", u"fr ")).u16string();
    platform::ScriptedMessageBoxes boxes;
    PhraseBook book;
};

TEST_F(PhraseBookTest, LoadsBothSidesAndAnswersTheLookups) {
    ASSERT_TRUE(book.loadSource(english));
    ASSERT_TRUE(book.loadDestination(french));
    // Successful loads show no message.
    EXPECT_EQ(boxes.count(), 0u);

    // children(-1) lists the top groups with their ids, in id order for these packs.
    EXPECT_EQ(book.children(Side::Source, -1), (std::vector<TopicRef>{{u"Basics", 0}, {u"Travel", 3}}));
    EXPECT_EQ(book.children(Side::Destination, 0),
              (std::vector<TopicRef>{{u"Essentials", 1}, {u"Empty", 2}}));
    // phraseCount takes no side. It answers 0 both for a topic without phrases and for one that
    // does not exist.
    EXPECT_EQ(book.phraseCount(1), 3);
    EXPECT_EQ(book.phraseCount(2), 0);
    EXPECT_EQ(book.phraseCount(99), 0);
    EXPECT_EQ(book.phraseText(Side::Destination, 4, 1), u"fr Train 1");
    // An out-of-range phrase index, or topic -1, gives nullopt rather than an empty string.
    EXPECT_EQ(book.phraseText(Side::Source, 4, 2), std::nullopt);
    EXPECT_EQ(book.phraseText(Side::Source, -1, 0), std::nullopt);
    EXPECT_EQ(book.topicName(4), u"Train");
    // An unknown topic gets an empty name and parent -1, the same parent as a top group.
    EXPECT_EQ(book.topicName(50), u"");
    EXPECT_EQ(book.parentOf(4), 3);
    EXPECT_EQ(book.parentOf(50), -1);

    PhrasePair withContext = book.phrasePair(1, 0);
    EXPECT_EQ(withContext.source, u"Essentials 0");
    EXPECT_EQ(withContext.destination, u"fr Essentials 0");
    EXPECT_TRUE(withContext.hasContextTopics);
    // Phrase 1 has no context topics; the fixture sets them only on phrase 0.
    EXPECT_FALSE(book.phrasePair(1, 1).hasContextTopics);
    // An unknown topic gives a pair of empty texts instead of failing.
    PhrasePair missing = book.phrasePair(77, 0);
    EXPECT_TRUE(missing.source.empty() && missing.destination.empty());
}

TEST_F(PhraseBookTest, ReadsSoundsFromTheFileOnlyWhenTheyFit) {
    ASSERT_TRUE(book.loadDestination(french));
    // Phrase i of topic 1 has 10 + i bytes, so phrase 2 has 12.
    EXPECT_EQ(book.soundSize(Side::Destination, 1, 2), 12u);
    EXPECT_EQ(book.soundSize(Side::Destination, 4, 0), 0u);  // a phrase without sound
    EXPECT_EQ(book.soundSize(Side::Source, 1, 2), 0u);       // nothing loaded there

    std::vector<uint8_t> buffer(12, 0xEE);
    // The pointer overload copies into the caller's buffer up to the given capacity and returns
    // the bytes copied. Here the 12 bytes are all 3.
    EXPECT_EQ(book.readSound(Side::Destination, buffer.data(), 1, 2, 12), 12u);
    EXPECT_EQ(buffer, std::vector<uint8_t>(12, 3));

    std::vector<uint8_t> small(11, 0xEE);
    // A capacity one byte short returns 0 and leaves the buffer untouched, with no partial copy.
    EXPECT_EQ(book.readSound(Side::Destination, small.data(), 1, 2, 11), 0u);
    EXPECT_EQ(small, std::vector<uint8_t>(11, 0xEE));  // nothing read
    EXPECT_EQ(book.readSound(Side::Destination, buffer.data(), 9, 0, 12), 0u);
    // The vector overload gives an empty vector for a phrase without sound.
    EXPECT_EQ(book.readSound(Side::Destination, 4, 0), std::vector<uint8_t>());
    EXPECT_EQ(book.readSound(Side::Destination, 1, 0), std::vector<uint8_t>(10, 1));
}

// A failed load shows one exclamation message with the path and keeps the side that was loaded
// before.
TEST_F(PhraseBookTest, MissingFileIsReportedAndLeavesTheSideAsItWas) {
    ASSERT_TRUE(book.loadSource(english));
    std::u16string missing = (dir / "Klingon.ld").u16string();
    EXPECT_FALSE(book.loadSource(missing));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, u"Cannot load language file " + missing);
    EXPECT_EQ(boxes.caption(0), "Error loading language:");
    EXPECT_EQ(boxes.shown()[0].icon(), platform::kMbIconExclamation);
    EXPECT_EQ(book.language(Side::Source).path(), english);
    EXPECT_EQ(book.phraseCount(1), 3);
}

TEST_F(PhraseBookTest, InvalidFileIsReportedTheSameWay) {
    ASSERT_TRUE(book.loadSource(english));
    auto broken = dir / "Broken.ld";
    // Cutting off the last 3 bytes makes an invalid pack; it is reported with the same message as
    // a missing file.
    auto bytes = readBytes(english);
    bytes.resize(bytes.size() - 3);
    writeBytes(broken, bytes);
    EXPECT_FALSE(book.loadSource(broken.u16string()));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.text(0), "Cannot load language file " + broken.string());
    EXPECT_EQ(book.language(Side::Source).path(), english);
}

TEST_F(PhraseBookTest, EmptyDestinationPathIsReported) {
    // An empty path is still reported, with nothing after the message text.
    EXPECT_FALSE(book.loadDestination(u""));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.text(0), "Cannot load language file ");
}

TEST_F(PhraseBookTest, TranslatedMessageTakesThePath) {
    // The %s in the format is replaced by the path of the failed load.
    book.setLoadErrorFormat(u"Fichier %s introuvable");
    book.loadSource(u"/nowhere/x.ld");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.text(0), "Fichier /nowhere/x.ld introuvable");
}

// Reloading the same file drops topics added at run time: the count is back to the file's 5 topics
// and 2 top groups.
TEST_F(PhraseBookTest, LoadingTheSameFileTwiceKeepsOneCopy) {
    ASSERT_TRUE(book.loadSource(english));
    book.addTopic(Side::Source, u"Seacrh results", -1);
    ASSERT_TRUE(book.loadSource(english));
    EXPECT_EQ(book.language(Side::Source).topics().size(), 5u);
    EXPECT_EQ(book.children(Side::Source, -1).size(), 2u);
    EXPECT_EQ(book.phraseCount(1), 3);
}

TEST_F(PhraseBookTest, TopicsAndPhrasesAddedAtRunTime) {
    ASSERT_TRUE(book.loadSource(english));
    // An added topic takes the next id after the existing ones, 5 after the five loaded topics,
    // unless an id is given, as with 40.
    int16_t favourites = book.addTopic(Side::Source, u"Favourites", -1);
    EXPECT_EQ(favourites, 5);
    int16_t list = book.addTopic(Side::Source, u"Phrases list", favourites);
    EXPECT_EQ(list, 6);
    EXPECT_EQ(book.addTopic(Side::Source, u"Elsewhere", -1, 40), 40);
    EXPECT_EQ(book.addPhrase(Side::Source, u"one", list), 0);
    EXPECT_EQ(book.addPhrase(Side::Source, u"two", list), 1);
    // Adding a phrase to a topic that does not exist returns -1. Otherwise the returned index
    // counts from 0 in each topic.
    EXPECT_EQ(book.addPhrase(Side::Source, u"lost", 41), -1);
    EXPECT_EQ(book.addPhrase(Side::Source, u"found", 40), 0);
    EXPECT_EQ(book.phraseText(Side::Source, 40, 0), u"found");

    const Phrase* added = book.language(Side::Source).phrase(list, 1);
    ASSERT_NE(added, nullptr);
    // Phrases added at run time have no context topics and no sound.
    EXPECT_FALSE(added->hasContextTopics());
    EXPECT_EQ(added->soundSize, 0u);
    EXPECT_EQ(book.findTopicByName(Side::Source, u"Favourites"), favourites);
    // findTopicByName finds only top-level topics, and only with the exact case.
    EXPECT_EQ(book.findTopicByName(Side::Source, u"Phrases list"), -1);  // not top level
    EXPECT_EQ(book.findTopicByName(Side::Source, u"favourites"), -1);
    EXPECT_EQ(book.children(Side::Source, favourites), (std::vector<TopicRef>{{u"Phrases list", 6}}));
}

TEST_F(PhraseBookTest, EnglishSourceAndTextOnlyDestination) {
    ASSERT_TRUE(book.loadSource(french));
    EXPECT_FALSE(book.isEnglishSource());
    ASSERT_TRUE(book.loadSource(english));
    EXPECT_TRUE(book.isEnglishSource());

    // Topic 78 decides: make a pack that has it, with and without a sound.
    auto pack = samplePack(u"German", u"de ");
    while (pack.topics.size() < 79) pack.topics.push_back({u"Filler", 3, {}});
    // Topic 78 gets a single phrase with a three-byte sound. The filler topics before it are
    // phrase-less children of "Travel".
    pack.topics[78].phrases.push_back({u"Hallo", {}, {1, 2, 3}});
    ASSERT_TRUE(book.loadDestination(writePack(dir, "German", pack).u16string()));
    // A sound in topic 78 makes the destination not text-only. Without that sound, or without a
    // topic 78 at all, it is text-only.
    EXPECT_FALSE(book.destinationIsTextOnly());
    pack.topics[78].phrases[0].sound.clear();
    ASSERT_TRUE(book.loadDestination(writePack(dir, "GermanText", pack).u16string()));
    EXPECT_TRUE(book.destinationIsTextOnly());
    ASSERT_TRUE(book.loadDestination(french));  // no topic 78 at all
    EXPECT_TRUE(book.destinationIsTextOnly());
}

// Both flags come from the exact language name: lowercase "arabic" gets neither, and only "Arabic"
// is right to left.
TEST_F(PhraseBookTest, SpecialScriptLanguagesAreToldByName) {
    struct Case {
        const char16_t* name;
        bool special;
        bool rightToLeft;
    };
    const Case cases[] = {{u"Japanese", true, false}, {u"Chinese", true, false}, {u"ChineseTr", true, false},
                          {u"Korean", true, false},   {u"Arabic", true, true},   {u"arabic", false, false},
                          {u"English", false, false}};
    for (const Case& c : cases) {
        auto path = writePack(dir, "Lang", samplePack(c.name, u""));
        ASSERT_TRUE(book.loadDestination(path.u16string()));
        EXPECT_EQ(book.language(Side::Destination).specialScript(), c.special);
        EXPECT_EQ(book.language(Side::Destination).rightToLeft(), c.rightToLeft);
    }
}

// A special-script language with no font beside its pack still loads without a message. Its empty
// font lays out no glyphs.
TEST_F(PhraseBookTest, KoreanWithoutItsFontLoadsPhrasesAndDrawsNothing) {
    auto path = writePack(dir, "Korean", samplePack(u"Korean", u"ko "));
    ASSERT_TRUE(book.loadDestination(path.u16string()));
    EXPECT_EQ(boxes.count(), 0u);
    const LanguageData& korean = book.language(Side::Destination);
    EXPECT_TRUE(korean.specialScript());
    EXPECT_EQ(book.phraseText(Side::Destination, 1, 0), u"ko Essentials 0");
    EXPECT_TRUE(korean.font().empty());
    LayoutBox box;
    box.width = 200;
    box.height = 50;
    EXPECT_TRUE(korean.font().layout(u"ko Essentials 0", box).glyphs.empty());
}

}  // namespace
}  // namespace lexaro::test
