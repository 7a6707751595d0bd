/*
 * Reads, checks and writes the letter-to-sound model file. serializeLtsModel builds the body
 * first, then puts in front of it a 64-byte header that holds the counts and the body's CRC-32.
 * parseLtsModel reverses this: it checks the magic, the version, the exact body size and the CRC
 * before it decodes any record, and it returns a model only if isConsistent accepts it.
 * readLtsModel and writeLtsModel add whole-file I/O and put the path in front of any message.
 * findArc is the scoring-time lookup; its binary search depends on the token order that
 * isConsistent enforces.
 */
#include "engine/dictionary/lts_model.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "engine/dictionary/phs_format.h"
#include "platform/whole_file.h"

namespace lexaro::engine {

namespace {

// Eight bytes, the last three zero; parseLtsModel compares all of them.
constexpr char kMagic[8] = {'L', 'x', 'L', 't', 's', 0, 0, 0};
constexpr uint32_t kFormatVersion = 1;
constexpr size_t kHeaderSize = 64;
constexpr size_t kNameSize = 8;
// Tokens, nodes and arcs each take this many bytes on disk.
constexpr size_t kRecordSize = 8;

class Writer {
public:
    void u8(uint8_t v) { bytes.push_back(v); }
    // The false flag selects little-endian order, the file's order.
    void u16(uint16_t v) {
        bytes.resize(bytes.size() + 2);
        phs::store16(&bytes[bytes.size() - 2], v, false);
    }
    void u32(uint32_t v) {
        bytes.resize(bytes.size() + 4);
        phs::store32(&bytes[bytes.size() - 4], v, false);
    }
    std::vector<uint8_t> bytes;
};

// Has no bounds checks of its own; parseLtsModel checks the header size and the exact body size
// before it reads, so every read stays inside the span.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool has(size_t n) const { return bytes_.size() - pos_ >= n; }
    uint8_t u8() { return bytes_[pos_++]; }
    uint16_t u16() {
        uint16_t v = phs::load16(&bytes_[pos_], false);
        pos_ += 2;
        return v;
    }
    uint32_t u32() {
        uint32_t v = phs::load32(&bytes_[pos_], false);
        pos_ += 4;
        return v;
    }
    const uint8_t* take(size_t n) {
        const uint8_t* p = &bytes_[pos_];
        pos_ += n;
        return p;
    }
    size_t remaining() const { return bytes_.size() - pos_; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace

// A node's arcs are the slice from arcStart[node] up to arcStart[node + 1]; they are sorted by
// token, so lower_bound finds the token or where it would be. The node must be below nodes.size().
// Example: arcStart {0, 3, 5} and node 1 search arcs 3 and 4.
const LtsModel::Arc* LtsModel::findArc(uint32_t node, uint16_t token) const {
    auto first = arcs.begin() + arcStart[node];
    auto last = arcs.begin() + arcStart[node + 1];
    auto it = std::lower_bound(first, last, token, [](const Arc& a, uint16_t t) { return a.token < t; });
    return it != last && it->token == token ? &*it : nullptr;
}

bool LtsModel::isConsistent(std::string* error) const {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (order == 0) return fail("the n-gram order is 0");
    if (tokens.size() < 2 || tokens.size() > 0xFFFF) return fail("bad number of tokens");
    if (nodes.empty() || startNode >= nodes.size()) return fail("bad start node");
    for (const std::string& name : phoneNames)
        if (name.empty() || name.size() >= kNameSize) return fail("bad phone name");
    for (size_t t = 0; t < tokens.size(); ++t) {
        const Token& token = tokens[t];
        // Tokens 0 and 1 are the end and start markers and carry no letters or phones; every
        // graphone needs one or two letters and at most two phones.
        bool marker = t < 2;
        if (marker ? (token.letterCount != 0 || token.phoneCount != 0)
                   : (token.letterCount == 0 || token.letterCount > kMaxLetters || token.phoneCount > kMaxPhones))
            return fail("bad token " + std::to_string(t));
        for (size_t i = 0; i < token.phoneCount; ++i)
            if (token.phones[i] >= phoneNames.size()) return fail("token " + std::to_string(t) + " names no phone");
    }
    if (arcStart.size() != nodes.size() + 1 || arcStart.front() != 0 || arcStart.back() != arcs.size())
        return fail("bad arc table");
    for (size_t n = 0; n < nodes.size(); ++n) {
        if (arcStart[n] > arcStart[n + 1]) return fail("bad arc table");
        for (uint32_t a = arcStart[n]; a < arcStart[n + 1]; ++a) {
            const Arc& arc = arcs[a];
            // The start token is only ever a context, so no arc may score it.
            if (arc.token >= tokens.size() || arc.token == kStartToken || arc.target >= nodes.size())
                return fail("bad arc " + std::to_string(a));
            // Tokens must strictly rise within a node, which rules out duplicate tokens and keeps
            // findArc's binary search correct.
            if (a > arcStart[n] && arcs[a - 1].token >= arc.token) return fail("arcs out of order");
        }
        if (nodes[n].backoff != kNoNode && nodes[n].backoff >= nodes.size()) return fail("bad backoff node");
    }
    // Scoring follows backoff links until it finds an arc; they must end at
    // the root within the order, or a damaged model could loop forever.
    // Each node's depth is worked out once, so that neither a huge order nor
    // long chains make this check itself take forever.
    constexpr uint32_t kUnknown = 0xFFFFFFFF;
    constexpr uint32_t kOnPath = 0xFFFFFFFE;
    // depth[n] is the number of backoff steps from n to its chain's root. kOnPath marks nodes on
    // the chain being walked, so reaching one again means a loop.
    std::vector<uint32_t> depth(nodes.size(), kUnknown);
    std::vector<uint32_t> path;
    // Example: chain 5 -> 3 -> 0, where 0 has no backoff. Starting at 5, nodes 5 and 3 go on the
    // path and the walk stops at 0, which gets depth 0. Unwinding gives 3 depth 1 and 5 depth 2.
    // Later starts stop at once on known depths.
    for (size_t n = 0; n < nodes.size(); ++n) {
        uint32_t at = uint32_t(n);
        path.clear();
        while (depth[at] == kUnknown && nodes[at].backoff != kNoNode) {
            depth[at] = kOnPath;
            path.push_back(at);
            at = nodes[at].backoff;
        }
        // Any failure returns at once, so kOnPath marks never survive into the next start node.
        if (depth[at] == kOnPath) return fail("backoff links form a loop");
        if (depth[at] == kUnknown) depth[at] = 0;  // the root of its chain
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const uint32_t below = depth[at];
            // This lets a node's depth reach the order but not go past it. With order 2, depth 2
            // is accepted, while a node whose next node has depth 2 is refused.
            if (below >= order) return fail("backoff links form a loop");
            at = *it;
            depth[at] = below + 1;
        }
    }
    return true;
}

// The body is built first because its CRC has to be written into the header.
std::vector<uint8_t> serializeLtsModel(const LtsModel& model) {
    Writer body;
    for (const std::string& name : model.phoneNames) {
        // Each name is zero-padded to 8 bytes; a longer name is cut to 8.
        for (size_t i = 0; i < kNameSize; ++i) body.u8(i < name.size() ? uint8_t(name[i]) : 0);
    }
    for (const LtsModel::Token& t : model.tokens) {
        body.u8(t.letterCount);
        body.u8(t.phoneCount);
        body.u8(t.letters[0]);
        body.u8(t.letters[1]);
        body.u8(t.phones[0]);
        body.u8(t.phones[1]);
        // Two zero padding bytes complete the 8-byte record.
        body.u16(0);
    }
    for (uint32_t start : model.arcStart) body.u32(start);
    for (const LtsModel::Node& n : model.nodes) {
        body.u32(n.backoff);
        // The signed cost is stored as its raw 32-bit pattern, and parseLtsModel casts it back.
        body.u32(static_cast<uint32_t>(n.backoffCost));
    }
    for (const LtsModel::Arc& a : model.arcs) {
        body.u16(a.token);
        body.u16(a.cost);
        body.u32(a.target);
    }

    Writer head;
    for (char c : kMagic) head.u8(uint8_t(c));
    head.u32(kFormatVersion);
    head.u32(model.order);
    head.u32(uint32_t(model.phoneNames.size()));
    head.u32(uint32_t(model.tokens.size()));
    head.u32(uint32_t(model.nodes.size()));
    head.u32(uint32_t(model.arcs.size()));
    head.u32(model.startNode);
    // crc32_z(0L, Z_NULL, 0) yields zlib's initial CRC value, and the body is then run through it.
    head.u32(uint32_t(crc32_z(crc32_z(0L, Z_NULL, 0), body.bytes.data(), body.bytes.size())));
    // Forty header bytes have been written so far; zeros fill the header to 64.
    head.bytes.resize(kHeaderSize, 0);
    head.bytes.insert(head.bytes.end(), body.bytes.begin(), body.bytes.end());
    return std::move(head.bytes);
}

std::optional<LtsModel> parseLtsModel(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<LtsModel> {
        if (error) *error = message;
        return std::nullopt;
    };
    // The 64-byte minimum makes every header read below stay in bounds.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return fail("not a letter-to-sound model");
    Reader in(bytes);
    in.take(sizeof kMagic);
    if (in.u32() != kFormatVersion) return fail("unsupported letter-to-sound model version");
    LtsModel model;
    model.order = in.u32();
    // The counts are widened to 64 bits so that the size sum below cannot overflow.
    uint64_t phoneCount = in.u32();
    uint64_t tokenCount = in.u32();
    uint64_t nodeCount = in.u32();
    uint64_t arcCount = in.u32();
    model.startNode = in.u32();
    uint32_t crc = in.u32();
    in.take(kHeaderSize - 40);

    // Example: P=2, G=3, C=1, A=1 give 16 + 24 + 8 + 8 + 8 = 64 body bytes.
    uint64_t expected = phoneCount * kNameSize + tokenCount * kRecordSize + (nodeCount + 1) * 4 +
                        nodeCount * kRecordSize + arcCount * kRecordSize;
    // An exact match refuses trailing bytes as well as short files, and it bounds every read of
    // the decoding loops.
    if (expected != in.remaining()) return fail("the model's size does not match its header");
    if (uint32_t(crc32_z(crc32_z(0L, Z_NULL, 0), bytes.data() + kHeaderSize, bytes.size() - kHeaderSize)) != crc)
        return fail("the model is damaged (CRC check failed)");

    for (uint64_t i = 0; i < phoneCount; ++i) {
        const uint8_t* name = in.take(kNameSize);
        // strnlen stops at the first zero. An 8-byte name with no zero is kept whole, and
        // isConsistent then refuses it.
        model.phoneNames.emplace_back(reinterpret_cast<const char*>(name), strnlen(reinterpret_cast<const char*>(name), kNameSize));
    }
    model.tokens.resize(tokenCount);
    for (LtsModel::Token& t : model.tokens) {
        t.letterCount = in.u8();
        t.phoneCount = in.u8();
        t.letters[0] = in.u8();
        t.letters[1] = in.u8();
        t.phones[0] = in.u8();
        t.phones[1] = in.u8();
        // Skips the record's two padding bytes.
        in.u16();
    }
    model.arcStart.resize(nodeCount + 1);
    for (uint32_t& start : model.arcStart) start = in.u32();
    model.nodes.resize(nodeCount);
    for (LtsModel::Node& n : model.nodes) {
        n.backoff = in.u32();
        n.backoffCost = static_cast<int32_t>(in.u32());
    }
    model.arcs.resize(arcCount);
    for (LtsModel::Arc& a : model.arcs) {
        a.token = in.u16();
        a.cost = in.u16();
        a.target = in.u32();
    }
    std::string why;
    // Only here are indices checked against each other, so the model is not returned before this
    // passes.
    if (!model.isConsistent(&why)) return fail("the model is damaged: " + why);
    return model;
}

std::optional<LtsModel> readLtsModel(const std::filesystem::path& path, std::string* error) {
    std::string why;
    auto bytes = platform::readWholeFileBytes(path, &why);
    if (!bytes) {
        if (error) *error = path.string() + ": cannot open the letter-to-sound model: " + why;
        return std::nullopt;
    }
    // The parse error is given the path in front of it; a parse that succeeds clears nothing in
    // error.
    auto model = parseLtsModel(*bytes, &why);
    if (!model && error) *error = path.string() + ": " + why;
    return model;
}

bool writeLtsModel(const std::filesystem::path& path, const LtsModel& model, std::string* error) {
    std::vector<uint8_t> bytes = serializeLtsModel(model);
    // The message on failure names the path but no cause.
    if (platform::writeFileAtomically(path, bytes.data(), bytes.size())) return true;
    if (error) *error = path.string() + ": cannot write the file";
    return false;
}

}  // namespace lexaro::engine
