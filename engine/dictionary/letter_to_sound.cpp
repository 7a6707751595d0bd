/*
 * Turns a word's spelling into phones and units. The word is split into digit runs, spelled out
 * through numberWords, and letter runs; each part is reduced to letters the model knows. A beam
 * search then picks the cheapest token sequence through the model's nodes, following backoff
 * links. The chosen tokens' phones are mapped to inventory phone IDs, or further to units.
 */
#include "engine/dictionary/letter_to_sound.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "engine/dictionary/number_words.h"
#include "engine/dictionary/phs_format.h"
#include "platform/codepage.h"

namespace lexaro::engine {

namespace {

// Hypotheses kept per letter position. The model's own ranking settles far
// below this; it only bounds the work on long words.
constexpr size_t kBeamWidth = 32;
// Returned by the scorer when no arc is found even after every backoff, and used as the starting
// best cost.
constexpr uint64_t kImpossible = std::numeric_limits<uint64_t>::max();

// Base letters of U+00C0..U+017F: '.' none, '*' two letters (see below).
constexpr std::string_view kLatinBase =
    "aaaaaa*ceeeeiiii"
    "dnooooo.ouuuuy**"
    "aaaaaa*ceeeeiiii"
    "dnooooo.ouuuuy*y"
    "aaaaaaccccccccdd"
    "ddeeeeeeeeeegggg"
    "gggghhhhiiiiiiii"
    "ii**jjkkklllllll"
    "lllnnnnnnnnnoooo"
    "oo**rrrrrrssssss"
    "ssttttttuuuuuuuu"
    "uuuuwwyyyzzzzzzs";

// Small ASCII letters for one character, "" when it has none.
std::string_view baseLetters(char16_t c) {
    // Built once: ASCII maps to itself with A to Z lowered, and views into it stay valid because
    // the string is static.
    static const std::string lower = [] {
        std::string s(128, '\0');
        for (int i = 0; i < 128; ++i) s[i] = (i >= 'A' && i <= 'Z') ? char(i - 'A' + 'a') : char(i);
        return s;
    }();
    if (c < 0x80) return std::string_view(lower).substr(c, 1);
    // Characters from 0xC0 to 0x17F index the table at c - 0xC0; '.' yields nothing and '*' is
    // resolved by the switch, where any other '*' also yields nothing.
    if (c < 0xC0 || c > 0x17F) return {};
    char base = kLatinBase[c - 0xC0];
    if (base == '.') return {};
    if (base != '*') return kLatinBase.substr(c - 0xC0, 1);
    switch (c) {
        case 0xC6: case 0xE6: return "ae";
        case 0xDE: case 0xFE: return "th";
        case 0xDF: return "ss";
        case 0x132: case 0x133: return "ij";
        case 0x152: case 0x153: return "oe";
        default: return {};
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Read errors pass through unchanged; fromModel's errors get the model path in front.
std::unique_ptr<LetterToSound> LetterToSound::load(const std::filesystem::path& modelPath, const UnitInventory& units,
                                                   std::string* error) {
    std::string why;
    auto model = readLtsModel(modelPath, &why);
    if (!model) {
        if (error) *error = why;
        return nullptr;
    }
    auto converter = fromModel(std::move(*model), units, &why);
    if (!converter && error) *error = modelPath.string() + ": " + why;
    return converter;
}

std::unique_ptr<LetterToSound> LetterToSound::fromModel(LtsModel model, const UnitInventory& units,
                                                        std::string* error) {
    std::string why;
    // Consistency is checked before anything indexes the model's tables.
    if (!model.isConsistent(&why)) {
        if (error) *error = "the letter-to-sound model is damaged: " + why;
        return nullptr;
    }
    // IDs are kept in the order of phoneNames, so a token's phone numbers index phoneIds_
    // directly.
    std::vector<PhoneId> ids;
    for (const std::string& name : model.phoneNames) {
        auto id = units.phoneByName(name);
        if (!id) {
            if (error) *error = "the letter-to-sound model uses phone '" + name + "', which the unit inventory lacks";
            return nullptr;
        }
        ids.push_back(*id);
    }
    return std::unique_ptr<LetterToSound>(new LetterToSound(std::move(model), units, std::move(ids)));
}

LetterToSound::LetterToSound(LtsModel model, UnitInventory units, std::vector<PhoneId> phoneIds)
    : model_(std::move(model)), units_(std::move(units)), phoneIds_(std::move(phoneIds)), tokensByFirstLetter_(256) {
    // Tokens are indexed from 2 on, so tokens 0 and 1 are never offered while letters are read.
    // Every letter such a token contains is marked known.
    for (size_t t = 2; t < model_.tokens.size(); ++t) {
        const LtsModel::Token& token = model_.tokens[t];
        tokensByFirstLetter_[token.letters[0]].push_back(uint16_t(t));
        for (size_t i = 0; i < token.letterCount; ++i) knownLetter_[token.letters[i]] = true;
    }
}

std::string LetterToSound::normalise(std::string_view word) const {
    std::string letters;
    // A pure-ASCII word is folded as the dictionary folds words; any other word is read as OEM
    // text and each character is reduced to base letters. Letters the model never spells are
    // dropped, so the result may be empty.
    bool ascii = std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    auto append = [&](std::string_view base) {
        for (char c : base)
            if (knownLetter_[static_cast<unsigned char>(c)]) letters.push_back(c);
    };
    if (ascii) {
        append(phs::foldWord(word));
    } else {
        for (char16_t c : platform::oemToUtf16(word)) append(baseLetters(c));
    }
    return letters;
}

std::vector<PhoneId> LetterToSound::phonesOfLetters(std::string_view letters) const {
    if (letters.empty()) return {};
    struct Hypothesis {
        uint64_t cost;
        uint32_t node;
        int32_t previous;  // index into `pool`, -1 at the start
        uint16_t token;
    };
    std::vector<Hypothesis> pool;
    // Per position: indices into `pool` of the hypotheses ending there.
    std::vector<std::vector<int32_t>> at(letters.size() + 1);
    // Per position, at most one hypothesis per model node: a later arrival at the same node
    // replaces it only when cheaper.
    std::vector<std::unordered_map<uint32_t, int32_t>> byNode(letters.size() + 1);

    // Cost of `token` from `node` with the node it leads to, following
    // backoff links as needed.
    auto score = [&](uint32_t node, uint16_t token, uint32_t* next) -> uint64_t {
        // Backoff costs add up until a node has an arc for the token, and the sum is clamped at 0.
        // For example, a backoff of 5 and then an arc of -8 give 0.
        int64_t total = 0;
        for (uint32_t n = node;;) {
            if (const LtsModel::Arc* arc = model_.findArc(n, token)) {
                *next = arc->target;
                return uint64_t(std::max<int64_t>(0, total + arc->cost));
            }
            if (model_.nodes[n].backoff == LtsModel::kNoNode) return kImpossible;
            total += model_.nodes[n].backoffCost;
            n = model_.nodes[n].backoff;
        }
    };
    auto offer = [&](size_t position, Hypothesis h) {
        auto [it, added] = byNode[position].emplace(h.node, int32_t(pool.size()));
        if (added) {
            at[position].push_back(int32_t(pool.size()));
            pool.push_back(h);
        } else if (h.cost < pool[size_t(it->second)].cost) {
            pool[size_t(it->second)] = h;
        }
    };

    // The start hypothesis has cost 0 and previous -1, which also stops the trace back.
    offer(0, {0, model_.startNode, -1, 0});
    for (size_t position = 0; position < letters.size(); ++position) {
        auto& here = at[position];
        // With more than kBeamWidth hypotheses at a position, only the cheapest kBeamWidth are
        // extended.
        if (here.size() > kBeamWidth) {
            std::partial_sort(here.begin(), here.begin() + kBeamWidth, here.end(),
                              [&](int32_t a, int32_t b) { return pool[size_t(a)].cost < pool[size_t(b)].cost; });
            here.resize(kBeamWidth);
        }
        for (int32_t index : here) {
            // Copied, not referenced: offer may grow the pool and move its elements.
            const Hypothesis h = pool[size_t(index)];
            for (uint16_t t : tokensByFirstLetter_[static_cast<unsigned char>(letters[position])]) {
                const LtsModel::Token& token = model_.tokens[t];
                // Tokens running past the word are skipped, and a two-letter token must also match
                // the next letter.
                if (position + token.letterCount > letters.size()) continue;
                if (token.letterCount == 2 && static_cast<unsigned char>(letters[position + 1]) != token.letters[1])
                    continue;
                uint32_t next = 0;
                uint64_t cost = score(h.node, t, &next);
                if (cost == kImpossible) continue;
                // The successor lands at the position after the token's letters and links back to
                // this hypothesis.
                offer(position + token.letterCount, {h.cost + cost, next, index, t});
            }
        }
    }

    int32_t best = -1;
    uint64_t bestCost = kImpossible;
    // Only hypotheses that cover every letter compete, each adding the end token's cost. The
    // strict comparison keeps the first of equal costs.
    for (int32_t index : at[letters.size()]) {
        uint32_t unused = 0;
        uint64_t end = score(pool[size_t(index)].node, LtsModel::kEndToken, &unused);
        if (end == kImpossible) continue;
        if (pool[size_t(index)].cost + end < bestCost) {
            bestCost = pool[size_t(index)].cost + end;
            best = index;
        }
    }
    std::vector<PhoneId> phones;
    // With no complete path best stays -1 and nothing is traced. Phones are collected back to
    // front and reversed once at the end.
    for (int32_t i = best; i >= 0 && pool[size_t(i)].previous >= 0; i = pool[size_t(i)].previous) {
        const LtsModel::Token& token = model_.tokens[pool[size_t(i)].token];
        for (size_t k = token.phoneCount; k-- > 0;) phones.push_back(phoneIds_[token.phones[k]]);
    }
    std::reverse(phones.begin(), phones.end());
    return phones;
}

std::vector<PhoneId> LetterToSound::phones(std::string_view word) const {
    std::vector<PhoneId> result;
    for (const auto& part : wordsOf(word)) {
        auto p = phonesOfLetters(part);
        result.insert(result.end(), p.begin(), p.end());
    }
    return result;
}

// Parts whose phones unitsOfWord cannot map are left out without a trace.
std::vector<uint16_t> LetterToSound::units(std::string_view word) const {
    std::vector<uint16_t> result;
    for (const auto& part : wordsOf(word)) {
        auto units = units_.unitsOfWord(phonesOfLetters(part));
        if (units) result.insert(result.end(), units->begin(), units->end());
    }
    return result;
}

std::vector<std::string> LetterToSound::wordsOf(std::string_view word) const {
    // Runs of digits are read as numbers, the rest as letters; each is
    // pronounced as a word of its own.
    std::vector<std::string> parts;
    // For example, "a12b" gives "a", the normalised words for "12" and then "b". Number words are
    // kept even when normalising empties them, and they then give no phones.
    for (size_t i = 0; i < word.size();) {
        size_t j = i;
        bool digits = isDigit(word[i]);
        while (j < word.size() && isDigit(word[j]) == digits) ++j;
        if (digits) {
            for (std::string& w : numberWords(word.substr(i, j - i))) parts.push_back(normalise(w));
        } else if (std::string letters = normalise(word.substr(i, j - i)); !letters.empty()) {
            parts.push_back(std::move(letters));
        }
        i = j;
    }
    return parts;
}

}  // namespace lexaro::engine
