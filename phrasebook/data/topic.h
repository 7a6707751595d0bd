#pragma once
// The loaded phrasebook's records: a topic and its phrases.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lexaro::phrasebook {

constexpr int16_t kNoTopic = -1;

struct Phrase {
    std::u16string text;
    // Topics this phrase relates to; kNoTopic marks an empty slot.
    std::array<int16_t, 10> contextTopics{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Where the recorded sound lies in the language file; size 0 = no sound.
    uint32_t soundSize = 0;
    uint32_t soundOffset = 0;

    bool hasContextTopics() const {
        for (int16_t id : contextTopics)
            if (id != kNoTopic) return true;
        return false;
    }
};

struct Topic {
    int16_t parentId = kNoTopic;
    int16_t id = 0;  // equals the topic's position in its language
    std::u16string name;
    std::vector<Phrase> phrases;
};

}  // namespace lexaro::phrasebook
