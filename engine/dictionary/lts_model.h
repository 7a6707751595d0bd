#pragma once
// The letter-to-sound model, "p.dat": a joint-sequence model over graphones
// (a graphone pairs one or two letters with zero to two phones), stored as a
// backoff n-gram automaton. tools/ltstrain writes it; LetterToSound reads it.
//
// File layout (all integers little-endian):
//
//   0    8  magic "LxLts\0\0\0"
//   8    4  format version, 1
//   12   4  n-gram order
//   16   4  P, number of phones
//   20   4  G, number of tokens (graphones and the two markers, see below)
//   24   4  C, number of context nodes
//   28   4  A, number of arcs
//   32   4  start node (the context "word start")
//   36   4  CRC-32 of every byte from offset 64 to the end
//   40  24  zero
//   64      P phone names, 8 bytes each, zero-padded ASCII (as in units.txt)
//           G tokens, 8 bytes each: letter count (0..2), phone count (0..2),
//             2 letter bytes, 2 phone indices (into the phone names), 2 zero
//           C + 1 arc starts (u32): node i owns arcs [start[i], start[i+1])
//           C nodes, 8 bytes each: backoff node (u32, 0xFFFFFFFF for the
//             root), backoff cost (i32)
//           A arcs, 8 bytes each: token (u16), cost (u16), target node (u32);
//             a node's arcs are sorted by token
//
// Token 0 is the end of the word, token 1 its start (only ever a context),
// graphones follow. Costs are -ln(probability) in units of 1/kCostScale.
// Scoring a token from a node: take its arc if there is one; otherwise add
// the node's backoff cost and try again from its backoff node. The arc's
// target is the context after the token.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lexaro::engine {

struct LtsModel {
    static constexpr uint16_t kEndToken = 0;
    static constexpr uint16_t kStartToken = 1;
    static constexpr uint32_t kNoNode = 0xFFFFFFFF;
    static constexpr double kCostScale = 1000.0;  // cost units per nat
    static constexpr size_t kMaxLetters = 2;
    static constexpr size_t kMaxPhones = 2;

    struct Token {
        uint8_t letterCount = 0;
        uint8_t phoneCount = 0;
        uint8_t letters[kMaxLetters] = {0, 0};
        uint8_t phones[kMaxPhones] = {0, 0};  // indices into phoneNames
    };
    struct Node {
        uint32_t backoff = kNoNode;
        int32_t backoffCost = 0;  // may be negative after pruning
    };
    struct Arc {
        uint16_t token = 0;
        uint16_t cost = 0;
        uint32_t target = 0;
    };

    uint32_t order = 0;
    uint32_t startNode = 0;
    std::vector<std::string> phoneNames;
    std::vector<Token> tokens;
    std::vector<uint32_t> arcStart;  // nodes.size() + 1 entries
    std::vector<Node> nodes;
    std::vector<Arc> arcs;

    // The arc of `token` at `node`, or null.
    const Arc* findArc(uint32_t node, uint16_t token) const;
    // Checks that every index points inside the model.
    bool isConsistent(std::string* error) const;
};

std::vector<uint8_t> serializeLtsModel(const LtsModel& model);
std::optional<LtsModel> parseLtsModel(std::span<const uint8_t> bytes, std::string* error);
std::optional<LtsModel> readLtsModel(const std::filesystem::path& path, std::string* error);
bool writeLtsModel(const std::filesystem::path& path, const LtsModel& model, std::string* error);

}  // namespace lexaro::engine
