#pragma once
// One loaded language of the phrasebook: its topics (position = topic id),
// whether its script is drawn with a bitmap font (and right to left), the
// font itself and the file it came from.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "phrasebook/data/language_file_reader.h"
#include "phrasebook/data/script_font.h"
#include "phrasebook/data/topic.h"

namespace lexaro::phrasebook {

// Languages whose texts are drawn with their own bitmap font.
bool isSpecialScriptLanguage(std::u16string_view languageName);
bool isRightToLeftLanguage(std::u16string_view languageName);

class LanguageData {
public:
    // Reads `file` (a real path) and, when it is readable and valid,
    // replaces everything this language held; `path` is kept as the
    // language's path (as the settings name it). Otherwise nothing changes
    // and the result tells why.
    LanguageFileReadResult load(std::u16string_view path, const std::filesystem::path& file);
    void clear();

    const std::vector<Topic>& topics() const { return topics_; }
    const Topic* topic(int16_t id) const;
    Topic* topic(int16_t id);
    const Phrase* phrase(int16_t topicId, int index) const;

    const std::u16string& languageName() const { return languageName_; }
    bool specialScript() const { return specialScript_; }
    bool rightToLeft() const { return rightToLeft_; }
    const std::u16string& path() const { return path_; }
    const std::filesystem::path& file() const { return file_; }
    const ScriptFont& font() const { return font_; }

    // Appends a topic; id -1 takes the next position. Returns the id used,
    // or -1 when the language holds as many topics as ids can name.
    int16_t addTopic(std::u16string name, int16_t parentId, int16_t id = kNoTopic);
    // Appends a phrase without context topics and sound; its index, or -1
    // when no topic has that id (or the topic is full).
    int addPhrase(std::u16string text, int16_t topicId);

private:
    std::vector<Topic> topics_;
    std::u16string languageName_;
    bool specialScript_ = false;
    bool rightToLeft_ = false;
    std::u16string path_;
    std::filesystem::path file_;
    ScriptFont font_;
};

}  // namespace lexaro::phrasebook
