#include "tools/common/japanese_reading.h"

#include <mecab.h>

#include <mutex>
#include <vector>

namespace lexaro::toolcommon {

namespace {

// The n-th comma-separated field of a MeCab feature string.
std::string field(std::string_view feature, size_t n) {
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        start = feature.find(',', start);
        if (start == std::string_view::npos) return {};
        ++start;
    }
    size_t end = feature.find(',', start);
    return std::string(feature.substr(start, end == std::string_view::npos ? end : end - start));
}

// Latin letters inside Japanese text are said as Japanese says them: a few
// words as words, everything else letter by letter. Full-width forms count
// as their plain ones.
std::string latinAsKatakana(std::string_view text) {
    static const std::pair<const char*, const char*> kWords[] = {{"Wi-Fi", "ワイファイ"}, {"WiFi", "ワイファイ"},
                                                                 {"SIM", "シム"}};
    static const char* const kLetters[26] = {"エー", "ビー", "シー", "ディー", "イー", "エフ", "ジー",
                                             "エイチ", "アイ", "ジェー", "ケー", "エル", "エム", "エヌ",
                                             "オー", "ピー", "キュー", "アール", "エス", "ティー", "ユー",
                                             "ブイ", "ダブリュー", "エックス", "ワイ", "ゼット"};
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // U+FF01..U+FF5E (EF BC 81 .. EF BD 9E) are full-width ASCII.
        auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        if (i + 2 < text.size() && b(i) == 0xEF && (b(i + 1) == 0xBC || b(i + 1) == 0xBD)) {
            unsigned code = ((b(i + 1) & 0x3F) << 6 | (b(i + 2) & 0x3F)) + 0xF000 - 0xFEE0;
            if (code >= 0x21 && code <= 0x7E) {
                plain += static_cast<char>(code);
                i += 2;
                continue;
            }
        }
        plain += text[i];
    }
    std::string out;
    for (size_t i = 0; i < plain.size();) {
        bool matched = false;
        for (const auto& [word, said] : kWords) {
            std::string_view w(word);
            if (plain.compare(i, w.size(), w) == 0) {
                out += said;
                i += w.size();
                matched = true;
                break;
            }
        }
        if (matched) continue;
        char c = plain[i++];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') out += kLetters[c - 'A'];
        else out += c;
    }
    return out;
}

// eSpeak NG takes a run of kana without spaces as one word and spells a
// long one out letter by letter, so the reading is split into short
// phrases: a word that carries meaning starts one, and particles,
// auxiliaries, suffixes, dependent words and punctuation join the phrase
// before them.
bool startsPhrase(std::string_view feature) {
    const std::string partOfSpeech = field(feature, 0);
    const std::string kind = field(feature, 1);
    return partOfSpeech != "助詞" && partOfSpeech != "助動詞" && partOfSpeech != "記号" && kind != "接尾" &&
           kind != "非自立";
}

// Fields of the IPA dictionary: 7 reading, 8 pronunciation.
constexpr size_t kReadingField = 7;
constexpr size_t kPronunciationField = 8;

}  // namespace

std::optional<std::string> japaneseSpokenKana(std::string_view text, std::string* error) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    static mecab_t* tagger = mecab_new2("");
    if (!tagger) {
        if (error) *error = std::string("MeCab cannot start: ") + mecab_strerror(nullptr);
        return std::nullopt;
    }
    const std::string input = latinAsKatakana(text);
    const mecab_node_t* node = mecab_sparse_tonode2(tagger, input.data(), input.size());
    if (!node) {
        if (error) *error = std::string("MeCab: ") + mecab_strerror(tagger);
        return std::nullopt;
    }
    std::string spoken;
    for (; node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
        std::string surface(node->surface, node->length);
        std::string said = field(node->feature, kPronunciationField);
        if (said.empty() || said == "*") said = field(node->feature, kReadingField);
        if (said.empty() || said == "*") said = surface;
        if (!spoken.empty() && startsPhrase(node->feature)) spoken += ' ';
        spoken += said;
    }
    return spoken;
}

}  // namespace lexaro::toolcommon
