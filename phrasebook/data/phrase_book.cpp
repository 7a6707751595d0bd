/*
 * Answers the interface's queries on the loaded language pair by forwarding each one to the source
 * or destination LanguageData. Topic ids and phrase indexes are shared keys across both sides,
 * while topic names, phrase counts and parents come from the source only. Sounds are not kept in
 * memory: each read reopens the side's file at the offset located at load time.
 */
#include "phrasebook/data/phrase_book.h"

#include "phrasebook/data/binary_io.h"
#include "platform/device_root.h"
#include "platform/message_box.h"

namespace lexaro::phrasebook {

bool PhraseBook::load(Side side, std::u16string_view path) {
    // An empty path stays an empty file path instead of going through mapPath.
    std::filesystem::path file = path.empty() ? std::filesystem::path() : platform::mapPath(path);
    LanguageFileReadResult result = language(side).load(path, file);
    if (result.ok()) return true;
    std::u16string text = loadErrorFormat_;
    // Only the first "%s" is replaced; a format without one is shown as it is.
    if (auto at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, path);
    platform::messageBox(text, kLoadErrorCaption, platform::kMbOk | platform::kMbIconExclamation);
    return false;
}

std::vector<TopicRef> PhraseBook::children(Side side, int16_t parentId) const {
    std::vector<TopicRef> out;
    for (const Topic& t : language(side).topics())
        if (t.parentId == parentId) out.push_back({t.name, t.id});
    return out;
}

int PhraseBook::phraseCount(int16_t topicId) const {
    const Topic* t = source_.topic(topicId);
    return t ? static_cast<int>(t->phrases.size()) : 0;
}

std::optional<std::u16string> PhraseBook::phraseText(Side side, int16_t topicId, int index) const {
    const Phrase* p = language(side).phrase(topicId, index);
    if (!p) return std::nullopt;
    return p->text;
}

std::u16string PhraseBook::topicName(int16_t topicId) const {
    const Topic* t = source_.topic(topicId);
    return t ? t->name : std::u16string();
}

int16_t PhraseBook::parentOf(int16_t topicId) const {
    const Topic* t = source_.topic(topicId);
    return t ? t->parentId : kNoTopic;
}

PhrasePair PhraseBook::phrasePair(int16_t topicId, int index) const {
    PhrasePair pair;
    if (const Phrase* s = source_.phrase(topicId, index)) {
        pair.source = s->text;
        pair.hasContextTopics = s->hasContextTopics();
    }
    // Each side is looked up on its own, so a destination lacking the phrase still yields the
    // source text with an empty translation.
    if (const Phrase* d = destination_.phrase(topicId, index)) pair.destination = d->text;
    return pair;
}

uint32_t PhraseBook::soundSize(Side side, int16_t topicId, int index) const {
    const Phrase* p = language(side).phrase(topicId, index);
    return p ? p->soundSize : 0;
}

uint32_t PhraseBook::readSound(Side side, uint8_t* buffer, int16_t topicId, int index, uint32_t bufferSize) const {
    const LanguageData& lang = language(side);
    const Phrase* p = lang.phrase(topicId, index);
    // Nothing is read when the sound would not fit: a 5000-byte sound with a 4096-byte buffer
    // returns 0.
    if (!p || p->soundSize == 0 || p->soundSize > bufferSize || !buffer) return 0;
    BoundedFile file;
    // The file may have been replaced since it was loaded: a sound that no
    // longer lies inside it reads as none.
    if (!file.open(lang.file()) || !file.readAt(p->soundOffset, buffer, p->soundSize)) return 0;
    return p->soundSize;
}

std::vector<uint8_t> PhraseBook::readSound(Side side, int16_t topicId, int index) const {
    std::vector<uint8_t> sound(soundSize(side, topicId, index));
    if (sound.empty()) return sound;
    uint32_t got = readSound(side, sound.data(), topicId, index, static_cast<uint32_t>(sound.size()));
    // A failed read returns 0, which shrinks the vector to empty.
    sound.resize(got);
    return sound;
}

int16_t PhraseBook::addTopic(Side side, std::u16string name, int16_t parentId, int16_t id) {
    return language(side).addTopic(std::move(name), parentId, id);
}

int PhraseBook::addPhrase(Side side, std::u16string text, int16_t topicId) {
    return language(side).addPhrase(std::move(text), topicId);
}

int16_t PhraseBook::findTopicByName(Side side, std::u16string_view name) const {
    for (const Topic& t : language(side).topics())
        if (t.parentId == kNoTopic && t.name == name) return t.id;
    return kNoTopic;
}

// A source lacking topic 1 or its phrase 1 gives an empty text and so counts as not English.
bool PhraseBook::isEnglishSource() const { return phrasePair(1, 1).source.starts_with(u"Wh"); }

// A missing topic or phrase also reports size 0, so a destination without them counts as text-only
// as well.
bool PhraseBook::destinationIsTextOnly() const { return soundSize(Side::Destination, 78, 0) == 0; }

}  // namespace lexaro::phrasebook
