#pragma once
// Letter-to-phone alignment of a lexicon by expectation maximisation: each
// word is cut into graphones (one or two letters with zero to two phones) so
// that the whole lexicon is most likely under a unigram model of graphones.

#include <cstdint>
#include <string>
#include <vector>

namespace lexaro::ltstrain {

struct TrainingWord {
    std::string letters;          // case-folded 8-bit letters
    std::vector<uint8_t> phones;  // phone indices
};

// Graphone shapes (letters, phones) an alignment may use.
struct GraphoneShape {
    uint8_t letters = 1;
    uint8_t phones = 1;
};

struct AlignerOptions {
    int iterations = 12;
    // One letter to no, one or two phones. With one letter per graphone
    // every cut of a word has the same number of graphones, so the unigram
    // likelihood does not favour big chunks ("at" as T after "b" as B AE);
    // two-letter shapes gave no better accuracy on held-out words.
    std::vector<GraphoneShape> shapes{{1, 0}, {1, 1}, {1, 2}};
    // Starting weight of graphones of other shapes than one letter to one
    // phone, relative to those: EM then settles on "s h" as SH + nothing
    // rather than on SH IH + nothing + nothing for "s h i".
    double otherShapesStart = 0.1;
};

struct Graphone {
    std::string letters;
    std::vector<uint8_t> phones;
    bool operator<(const Graphone& other) const {
        return letters != other.letters ? letters < other.letters : phones < other.phones;
    }
    bool operator==(const Graphone& other) const = default;
};

struct Alignment {
    // Graphones used by the best alignments, in a fixed order.
    std::vector<Graphone> graphones;
    // Per word (same order as the input): its graphones as indices into
    // `graphones`; empty for a word that cannot be cut into the shapes.
    std::vector<std::vector<uint32_t>> words;
    size_t unaligned = 0;
};

Alignment alignLexicon(const std::vector<TrainingWord>& words, const AlignerOptions& options);

}  // namespace lexaro::ltstrain
