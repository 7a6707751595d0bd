/*
 * Builds the in-memory pack for one language column. Each source topic becomes a pack topic in
 * source order, with that language's name and the shared parent id. Each phrase gets its text, up
 * to ten context topics and, when a sound source is given, its sound. Problems are collected as
 * 'file:line: ' messages instead of stopping, so one call reports all of them.
 */
#include "tools/ldpack/pack_builder.h"

#include <algorithm>

#include "phrasebook/data/language_data.h"
#include "platform/text.h"
#include "tools/ldpack/glyph_text.h"

namespace lexaro::ldpack {

PackBuildResult buildLanguagePack(const PhraseSources& sources, size_t language, const PhraseSoundSource& sounds) {
    PackBuildResult result;
    const SourceLanguage& lang = sources.languages.at(language);
    const std::u16string packName = platform::utf8ToUtf16(lang.packName);
    const bool rightToLeft = phrasebook::isRightToLeftLanguage(packName);
    result.pack.languageName = packName;
    result.pack.topics.reserve(sources.topics.size());

    for (const SourceTopic& topic : sources.topics) {
        phrasebook::PackTopic out;
        out.name = topic.names.at(language);
        out.parentId = topic.parentId;
        for (const SourcePhrase& phrase : topic.phrases) {
            const std::u16string& text = phrase.texts.at(language);
            const std::string where = topic.file + ":" + std::to_string(phrase.line) + ": ";
            phrasebook::PackPhrase p;
            std::string error;
            if (rightToLeft) {
                // An empty result means the preparation failed; the phrase is still stored with
                // empty text, and the error is recorded.
                p.text = prepareRightToLeftGlyphText(text, &error);
                if (p.text.empty()) result.errors.push_back(where + "text cannot be prepared: " + error);
            } else {
                p.text = text;
            }
            // Copies at most 10 ids into the fixed-size array; the source reader already rejects
            // phrases that have more.
            std::copy_n(phrase.contextTopics.begin(), std::min<size_t>(phrase.contextTopics.size(), 10),
                        p.contextTopics.begin());
            if (sounds) {
                // The sound is made from the logical text, not from the glyph-prepared one.
                auto sound = sounds(lang, text, &error);
                if (!sound) result.errors.push_back(where + "no sound: " + error);
                else if (sound->empty()) result.silentPhrases.push_back(where + "speech gave no sound");
                else p.sound = std::move(*sound);
            }
            if (p.sound.empty()) ++result.phrasesWithoutSound;
            out.phrases.push_back(std::move(p));
        }
        result.pack.topics.push_back(std::move(out));
    }
    return result;
}

}  // namespace lexaro::ldpack
