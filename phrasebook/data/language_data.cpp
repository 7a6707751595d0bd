/*
 * Holds one language of the phrasebook in memory and answers lookups on it. load reads the file
 * through readLanguageFile and, only when the read succeeds, clears and refills every field. It
 * then derives the script flags from the language name and, for special-script languages, loads a
 * bitmap font from the ".czj" file beside it. Topics are found by id, first at their position and
 * then by a scan, so topics added at run time stay reachable.
 */
#include "phrasebook/data/language_data.h"

#include <array>

#include "phrasebook/data/language_file_format.h"

namespace lexaro::phrasebook {

bool isSpecialScriptLanguage(std::u16string_view name) {
    static constexpr std::array<std::u16string_view, 5> kNames{u"Japanese", u"Chinese", u"ChineseTr", u"Korean",
                                                                u"Arabic"};
    for (auto n : kNames)
        if (name == n) return true;
    return false;
}

bool isRightToLeftLanguage(std::u16string_view name) { return name == u"Arabic"; }

void LanguageData::clear() {
    topics_.clear();
    languageName_.clear();
    specialScript_ = false;
    rightToLeft_ = false;
    path_.clear();
    file_.clear();
    font_.clear();
}

LanguageFileReadResult LanguageData::load(std::u16string_view path, const std::filesystem::path& file) {
    LanguageFileReadResult result = readLanguageFile(file);
    if (!result.ok()) return result;
    // The clear happens only after a valid read, so a failed load keeps the previous language.
    // Since clear also empties the font, a language that is not special-script ends with no font.
    clear();
    path_ = path;
    file_ = file;
    languageName_ = std::move(result.content.languageName);
    topics_ = std::move(result.content.topics);
    specialScript_ = isSpecialScriptLanguage(languageName_);
    rightToLeft_ = isRightToLeftLanguage(languageName_);
    if (specialScript_) {
        std::filesystem::path czj = file;
        czj.replace_extension(".czj");
        // The font's own result is not checked: a missing or bad ".czj" leaves an empty font while
        // the language still loads.
        font_.load(czj);
    }
    return result;
}

const Topic* LanguageData::topic(int16_t id) const {
    // Loaded topics have id equal to position, so id 5 is normally topics_[5]. The id check
    // catches a topic whose position differs, and the scan then returns the first topic carrying
    // that id.
    if (id >= 0 && static_cast<size_t>(id) < topics_.size() && topics_[id].id == id) return &topics_[id];
    // Topics added at run time with an explicit id may sit elsewhere.
    for (const Topic& t : topics_)
        if (t.id == id) return &t;
    return nullptr;
}

Topic* LanguageData::topic(int16_t id) {
    return const_cast<Topic*>(static_cast<const LanguageData*>(this)->topic(id));
}

const Phrase* LanguageData::phrase(int16_t topicId, int index) const {
    const Topic* t = topic(topicId);
    if (!t || index < 0 || static_cast<size_t>(index) >= t->phrases.size()) return nullptr;
    return &t->phrases[index];
}

int16_t LanguageData::addTopic(std::u16string name, int16_t parentId, int16_t id) {
    // Past this check the size is below 32767, so the next position always fits int16_t: with
    // 32766 topics the new id is 32766.
    if (topics_.size() >= static_cast<size_t>(ldformat::kMaxTopics)) return kNoTopic;
    if (id == kNoTopic) id = static_cast<int16_t>(topics_.size());
    Topic t;
    t.name = std::move(name);
    t.parentId = parentId;
    t.id = id;
    topics_.push_back(std::move(t));
    return id;
}

int LanguageData::addPhrase(std::u16string text, int16_t topicId) {
    Topic* t = topic(topicId);
    if (!t || t->phrases.size() >= static_cast<size_t>(ldformat::kMaxPhrasesPerTopic)) return -1;
    Phrase p;
    p.text = std::move(text);
    t->phrases.push_back(std::move(p));
    return static_cast<int>(t->phrases.size() - 1);
}

}  // namespace lexaro::phrasebook
