#pragma once
// The loaded language pair: the source language (what the user reads and
// says) and the destination language (the translation shown and played).
// Both describe the same tree, so phrase i of topic t in the source is
// translated by phrase i of topic t in the destination. Also holds the
// favourites list (topic id, phrase index pairs).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phrasebook/data/language_data.h"

namespace lexaro::phrasebook {

enum class Side { Source, Destination };

struct TopicRef {
    std::u16string name;
    int16_t id = kNoTopic;
    bool operator==(const TopicRef&) const = default;
};

struct PhrasePair {
    std::u16string source;
    std::u16string destination;
    bool hasContextTopics = false;  // of the source phrase
};

struct FavouriteEntry {
    int16_t topicId = kNoTopic;
    int16_t phraseIndex = 0;
    bool operator==(const FavouriteEntry&) const = default;
};

class PhraseBook {
public:
    static constexpr std::u16string_view kDefaultLoadErrorFormat = u"Cannot load language file %s";
    static constexpr std::u16string_view kLoadErrorCaption = u"Error loading language:";

    PhraseBook() = default;
    virtual ~PhraseBook() = default;
    PhraseBook(const PhraseBook&) = delete;
    PhraseBook& operator=(const PhraseBook&) = delete;

    // Loads a language file (a device path, as the settings hold it) into
    // one side. A file that cannot be opened or is not a valid language
    // file is reported in a message box and leaves that side as it was.
    bool load(Side side, std::u16string_view path);
    bool loadSource(std::u16string_view path) { return load(Side::Source, path); }
    bool loadDestination(std::u16string_view path) { return load(Side::Destination, path); }
    // The message's text, "%s" standing for the path; the interface
    // language may translate it.
    void setLoadErrorFormat(std::u16string format) { loadErrorFormat_ = std::move(format); }

    LanguageData& language(Side side) { return side == Side::Source ? source_ : destination_; }
    const LanguageData& language(Side side) const { return side == Side::Source ? source_ : destination_; }

    // Topics whose parent is `parentId`, in topic order (-1: the top level).
    std::vector<TopicRef> children(Side side, int16_t parentId) const;
    // Of the source; 0 when no topic has that id.
    int phraseCount(int16_t topicId) const;
    std::optional<std::u16string> phraseText(Side side, int16_t topicId, int index) const;
    // Of the source; empty when no topic has that id.
    std::u16string topicName(int16_t topicId) const;
    int16_t parentOf(int16_t topicId) const;
    // Texts are empty where the topic or phrase is missing.
    PhrasePair phrasePair(int16_t topicId, int index) const;

    uint32_t soundSize(Side side, int16_t topicId, int index) const;
    // Reads the phrase's sound from the side's file into `buffer`; returns
    // its size, or 0 (reading nothing) when the phrase is missing, has no
    // sound, the sound exceeds `bufferSize` or the file cannot be read.
    uint32_t readSound(Side side, uint8_t* buffer, int16_t topicId, int index, uint32_t bufferSize) const;
    std::vector<uint8_t> readSound(Side side, int16_t topicId, int index) const;

    int16_t addTopic(Side side, std::u16string name, int16_t parentId, int16_t id = kNoTopic);
    int addPhrase(Side side, std::u16string text, int16_t topicId);
    // The first top-level topic with exactly this name, or -1.
    int16_t findTopicByName(Side side, std::u16string_view name) const;

    // English packs ask "Wh..." as phrase 1 of topic 1: the test for an
    // English source, which decides whether phrases are offered to speech.
    bool isEnglishSource() const;
    // A destination without recordings: phrase 0 of topic 78 has no sound.
    bool destinationIsTextOnly() const;

    std::vector<FavouriteEntry>& favourites() { return favourites_; }
    const std::vector<FavouriteEntry>& favourites() const { return favourites_; }

private:
    LanguageData source_;
    LanguageData destination_;
    std::vector<FavouriteEntry> favourites_;
    std::u16string loadErrorFormat_{kDefaultLoadErrorFormat};
};

}  // namespace lexaro::phrasebook
