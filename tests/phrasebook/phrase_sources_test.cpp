// Reading the phrase sources: the shared tree, and every place where the
// languages part ways or a source breaks a rule, by file, line and column.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/support/device_fixture.h"
#include "tools/ldpack/phrase_sources.h"

namespace lexaro::test {
namespace {

using namespace ldpack;
namespace fs = std::filesystem;

// The same fixture folder the pack build reads.
fs::path fixtureSources() { return fs::path(LEXARO_TEST_FIXTURES) / "source"; }

// Writes a source folder: languages.txt plus the given files.
fs::path writeSources(const std::map<std::string, std::string>& files,
                      const std::string& languages = "English English en-us\nFrench French fr-fr\n") {
    // Each call wipes and rewrites the same "source" folder, so a case never sees files left by an
    // earlier one. The default languages.txt has two languages, so phrase lines need three
    // columns: two texts and the context topics.
    fs::path dir = testDeviceRoot() / "source";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "languages.txt") << languages;
    for (const auto& [name, text] : files) std::ofstream(dir / name) << text;
    return dir;
}

// A valid top group with names in both default languages, used as topic 000 in most cases.
const std::string kGroup = "@parent -1\n@name Basics | Bases\n";

// The four fixture languages keep the order of languages.txt, and texts and names are indexed the
// same way, so texts[3] is the fourth language. Line numbers count from 1.
TEST(PhraseSources, FixtureReadsIntoOneTree) {
    auto read = readPhraseSources(fixtureSources());
    ASSERT_TRUE(read.ok()) << read.errors[0].toString();
    const PhraseSources& s = read.sources;
    ASSERT_EQ(s.languages.size(), 4u);
    EXPECT_EQ(s.languages[2].packName, "Arabic");
    EXPECT_EQ(s.languages[2].voice, "ar");
    ASSERT_EQ(s.topics.size(), 3u);
    EXPECT_EQ(s.topics[0].parentId, -1);
    EXPECT_EQ(s.topics[2].parentId, 0);
    EXPECT_EQ(s.topics[1].names[1], u"L'essentiel");
    ASSERT_EQ(s.topics[1].phrases.size(), 3u);
    EXPECT_EQ(s.topics[1].phrases[1].texts[0], u"Where is the station?");
    EXPECT_EQ(s.topics[1].phrases[1].texts[3], u"駅はどこですか。");
    EXPECT_TRUE(s.topics[1].phrases[1].contextTopics.empty());
    // Context topics are kept in the order they were written.
    EXPECT_EQ(s.topics[1].phrases[2].contextTopics, (std::vector<int16_t>{2, 1}));
    EXPECT_EQ(s.topics[1].phrases[2].line, 5);
    // phraseCount sums the phrases over all topics: 3 + 1 = 4.
    EXPECT_EQ(s.phraseCount(), 4);
    EXPECT_EQ(findLanguage(s, "Japanese"), 3);
    EXPECT_EQ(findLanguage(s, "Klingon"), -1);
}

TEST(PhraseSources, TrailingSeparatorWithoutSpaceAndCarriageReturnsAreAccepted) {
    // Carriage returns are dropped, and a trailing "|" with nothing after it is taken as an empty
    // context column.
    auto dir = writeSources({{"000-basics.txt", kGroup},
                             {"001-hello.txt", "@parent 0\r\n@name Hello | Salut\r\nHi. | Salut. |\r\n"}});
    auto read = readPhraseSources(dir);
    ASSERT_TRUE(read.ok()) << read.errors[0].toString();
    EXPECT_EQ(read.sources.topics[1].phrases[0].texts[1], u"Salut.");
}

// One broken source folder and the first diagnostic it must produce; `name` also names the test.
struct BrokenCase {
    const char* name;
    std::map<std::string, std::string> files;
    const char* diagnostic;  // the first diagnostic, as printed
};

// Test names show the case, not its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenSources : public ::testing::TestWithParam<BrokenCase> {};

// Only the first diagnostic is compared.
TEST_P(BrokenSources, AreReportedWhereTheyBreak) {
    const BrokenCase& c = GetParam();
    auto read = readPhraseSources(writeSources(c.files));
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.errors[0].toString(), c.diagnostic);
}

const BrokenCase kBroken[] = {
    {"MissingLanguageColumn",
     {{"000-basics.txt", kGroup}, {"001-a.txt", "@parent 0\n@name A | A\nOne. | 5\n"}},
     "001-a.txt:3: column 3: 2 columns, expected 3: missing from column 3 (context topics)"},
    {"MissingTextInOneLanguage",
     {{"000-basics.txt", kGroup}, {"001-a.txt", "@parent 0\n@name A | A\n\nOne. |  | \n"}},
     "001-a.txt:4: column 2: no text for this language (French)"},
    {"ExtraColumn",
     {{"000-basics.txt", kGroup}, {"001-a.txt", "@parent 0\n@name A | A\nOne. | Un. | Uno. | \n"}},
     "001-a.txt:3: column 4: 4 columns, expected 3: unexpected column 4"},
    {"NameMissingInOneLanguage",
     {{"000-basics.txt", "@parent -1\n@name Basics\n"}},
     "000-basics.txt:2: column 2: 1 columns, expected 2: missing from column 2 (French)"},
    {"NameTooLong",
     {{"000-basics.txt", "@parent -1\n@name Basics | Les bases de la conversation\n"}},
     "000-basics.txt:2: column 2: text of 28 characters, at most 25 (French)"},
    {"GapInTopicIds",
     {{"000-basics.txt", kGroup}, {"002-b.txt", "@parent 0\n@name B | B\n"}},
     "002-b.txt: topic id 2 where 1 was expected (ids are consecutive from 000)"},
    {"ContextTopicMissing",
     {{"000-basics.txt", kGroup}, {"001-a.txt", "@parent 0\n@name A | A\nOne. | Un. | 0 7\n"}},
     "001-a.txt:3: column 3: context topic 7 does not exist"},
    {"ContextTopicNotANumber",
     {{"000-basics.txt", kGroup}, {"001-a.txt", "@parent 0\n@name A | A\nOne. | Un. | x1\n"}},
     "001-a.txt:3: column 3: context topic 'x1' is not a topic id"},
    {"ElevenContextTopics",
     {{"000-basics.txt", kGroup}, {"001-a.txt", "@parent 0\n@name A | A\nOne. | Un. | 0 0 0 0 0 0 0 0 0 0 0\n"}},
     "001-a.txt:3: column 3: 11 context topics, at most 10"},
    {"ParentIsNoTopic", {{"000-basics.txt", "@parent 4\n@name Basics | Bases\n"}},
     "000-basics.txt: parent 4 is not another topic"},
    {"ParentsInALoop",
     {{"000-basics.txt", kGroup},
      {"001-a.txt", "@parent 2\n@name A | A\n"},
      {"002-b.txt", "@parent 1\n@name B | B\n"}},
     "001-a.txt: its parents lead back to it: no group at the top reaches it"},
    {"NoParent", {{"000-basics.txt", "@name Basics | Bases\n"}}, "000-basics.txt: no @parent"},
    {"UnknownDirective", {{"000-basics.txt", kGroup + "@colour red\n"}},
     "000-basics.txt:3: unknown directive @colour"},
    {"InvalidUtf8", {{"000-basics.txt", "@parent -1\n@name Basics | Bas\xE9s\n"}},
     "000-basics.txt:2: column 2: invalid UTF-8 (French)"},
    {"BadFileName", {{"000-basics.txt", kGroup}, {"1-Extra.txt", kGroup}},
     "1-Extra.txt: topic files are named NNN-slug.txt (lowercase slug)"},
};

// Test names come from the case names, which gtest requires to be letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenSources, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// languages.txt needs three fields per line, at least one language, each column name only once,
// and pack names of at most 19 characters. A file holding only a '#' line lists no language.
TEST(PhraseSources, LanguagesFileRules) {
    struct Case {
        std::string languages;
        std::string diagnostic;
    };
    const Case cases[] = {
        {"English English\n", "languages.txt:1: expected '<column name> <pack language name> <voice>'"},
        {"# nothing\n", "languages.txt: lists no language"},
        {"English English en-us\nEnglish English en-gb\n", "languages.txt:2: language 'English' listed twice"},
        {"English AVeryLongLanguageName en\n", "languages.txt:1: column 2: pack language name longer than 19 characters"},
    };
    for (const Case& c : cases) {
        auto read = readPhraseSources(writeSources({{"000-basics.txt", kGroup}}, c.languages));
        ASSERT_FALSE(read.ok()) << c.languages;
        EXPECT_EQ(read.errors[0].toString(), c.diagnostic);
    }
}

}  // namespace
}  // namespace lexaro::test
