/*
 * Holds a hive's key tree in memory and converts it to and from its text file. Each node keeps its
 * children in a map keyed by lowercased name and its values in a vector in insertion order.
 * serializeHive writes a comment header and then one bracketed section per key with one line per
 * value, recursing in child-map order. parseHive reads that format line by line with LineParser
 * and rebuilds the same tree. Text that the writer cannot show plainly is escaped so that reading
 * it back gives the same UTF-16 units and bytes.
 */
#include "platform/registry_tree.h"

#include <cstdio>
#include <functional>

#include "platform/text.h"

namespace lexaro::platform {

// Only A to Z are folded, so non-ASCII letters must match exactly.
std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Both separators split, and empty parts are dropped, so "\A//B\" gives {"A", "B"}.
std::vector<std::string> splitKeyPath(std::string_view path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Const yet returns a mutable child, which lets the const findNode serve the mutable one.
RegistryNode* RegistryNode::child(std::string_view n) const {
    auto it = children.find(lowerAscii(n));
    return it == children.end() ? nullptr : it->second.get();
}

RegistryNode* RegistryNode::ensureChild(std::string_view n) {
    // The map lookup inserts an empty slot that is filled below when the key is new.
    auto& slot = children[lowerAscii(n)];
    if (!slot) {
        slot = std::make_unique<RegistryNode>();
        // An existing child keeps its first spelling, so ensureChild("FOO") after "Foo" returns
        // "Foo".
        slot->name = std::string(n);
    }
    return slot.get();
}

RegValue* RegistryNode::findValue(std::string_view n) {
    // A linear scan, and the first match in insertion order wins.
    for (auto& v : values)
        if (equalsIgnoreAsciiCase(v.name, n)) return &v;
    return nullptr;
}

// ---------------------------------------------------------------- writing

namespace {

void appendEscaped(std::string& out, std::u16string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                    text[i + 1] <= 0xDFFF;
        if (pair) {
            // The two halves are converted together so the pair becomes one four-byte UTF-8
            // character.
            out += utf16ToUtf8(text.substr(i, 2));
            ++i;
        } else if (c == u'\\') {
            out += "\\\\";
        } else if (c == u'"') {
            out += "\\\"";
        } else if (c == u'\n') {
            out += "\\n";
        } else if (c == u'\r') {
            out += "\\r";
        } else if (c == u'\t') {
            out += "\\t";
        } else if (c == 0) {
            out += "\\0";
        } else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) {
            char buf[8];
            snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        } else {
            out += utf16ToUtf8(std::u16string_view(&text[i], 1));
        }
    }
    out += '"';
}

void appendHex(std::string& out, const std::vector<uint8_t>& data) {
    char buf[4];
    for (size_t i = 0; i < data.size(); ++i) {
        // Lowercase pairs joined by commas, so {0x01, 0xAB} gives "01,ab". Empty data writes
        // nothing, and hexBytes reads that back as empty.
        snprintf(buf, sizeof buf, "%02x", data[i]);
        if (i) out += ',';
        out += buf;
    }
}

// A string value is written as text when its data is a terminated UTF-16
// text; anything else keeps its exact bytes.
std::optional<std::u16string> asTerminatedText(const std::vector<uint8_t>& data) {
    // Only even lengths ending in a zero unit qualify. Zero units inside the text are kept and
    // written as \0.
    if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
    if (data[data.size() - 1] != 0 || data[data.size() - 2] != 0) return std::nullopt;
    return utf16FromLeBytes(data.data(), data.size() - 2);
}

// Text types fall back to hex(1): or hex(2): when their data is not terminated text, and a DWORD
// that is not 4 bytes becomes hex(4):. Any other type writes its number in hex, so type 7 gives
// "hex(7):".
void appendValue(std::string& out, const RegValue& v) {
    if (v.name.empty()) out += '@';
    else appendEscaped(out, utf8ToUtf16(v.name));
    out += '=';
    if (v.type == kRegSz || v.type == kRegExpandSz) {
        if (auto text = asTerminatedText(v.data)) {
            if (v.type == kRegExpandSz) out += "expand:";
            appendEscaped(out, *text);
            out += '\n';
            return;
        }
    }
    if (v.type == kRegDword && v.data.size() == 4) {
        char buf[16];
        uint32_t x = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (uint32_t(v.data[3]) << 24);
        snprintf(buf, sizeof buf, "dword:%08x", x);
        out += buf;
        out += '\n';
        return;
    }
    if (v.type == kRegBinary) {
        out += "hex:";
    } else {
        char buf[24];
        snprintf(buf, sizeof buf, "hex(%x):", v.type);
        out += buf;
    }
    appendHex(out, v.data);
    out += '\n';
}

void appendSection(std::string& out, const RegistryNode& node, const std::string& path) {
    // The root's own section is written by serializeHive, so it gets no header here.
    if (!path.empty()) {
        out += "\n[";
        out += path;
        // A key with no values still gets its header, so empty keys survive a round trip.
        out += "]\n";
        for (const auto& v : node.values) appendValue(out, v);
    }
    for (const auto& [key, child] : node.children)
        appendSection(out, *child, path.empty() ? child->name : path + "\\" + child->name);
}

}  // namespace

std::string serializeHive(const RegistryNode& root, std::string_view hiveName) {
    std::string out = "; Lexaro device registry: ";
    out += hiveName;
    out += "\n; Programs of the device rewrite this file; edit it only while they are closed.\n";
    if (!root.values.empty()) {
        // Writes "[\]", whose path splits into no parts, so parseHive puts these values back on
        // the root.
        out += "\n[\\]\n";
        for (const auto& v : root.values) appendValue(out, v);
    }
    appendSection(out, root, "");
    return out;
}

// ---------------------------------------------------------------- reading

namespace {

// A cursor over one line. Each reader advances past what it accepts and returns nullopt on
// malformed input.
class LineParser {
public:
    LineParser(std::string_view line) : s_(line) {}

    bool atEnd() const { return i_ >= s_.size(); }
    char peek() const { return atEnd() ? '\0' : s_[i_]; }
    bool consume(std::string_view token) {
        // substr clamps at the end of the line, so a token longer than the rest simply fails to
        // match.
        if (s_.substr(i_, token.size()) == token) {
            i_ += token.size();
            return true;
        }
        return false;
    }

    std::optional<std::u16string> quoted() {
        if (!consume("\"")) return std::nullopt;
        std::string utf8run;
        std::u16string out;
        // Raw bytes are gathered and converted in one run so multibyte UTF-8 sequences stay whole,
        // and each escape flushes the run first to keep the order.
        auto flushRun = [&] {
            out += utf8ToUtf16(utf8run);
            utf8run.clear();
        };
        while (!atEnd()) {
            char c = s_[i_++];
            if (c == '"') {
                flushRun();
                return out;
            }
            if (c != '\\') {
                utf8run += c;
                continue;
            }
            // A backslash at the end of the line is an error.
            if (atEnd()) return std::nullopt;
            flushRun();
            char e = s_[i_++];
            switch (e) {
                case '\\': out += u'\\'; break;
                case '"': out += u'"'; break;
                case 'n': out += u'\n'; break;
                case 'r': out += u'\r'; break;
                case 't': out += u'\t'; break;
                case '0': out += char16_t(0); break;
                case 'u': {
                    // Exactly four hex digits are required, and the value is stored as a single
                    // UTF-16 unit.
                    if (i_ + 4 > s_.size()) return std::nullopt;
                    unsigned v = 0;
                    for (int k = 0; k < 4; ++k) {
                        int d = hexDigit(s_[i_++]);
                        if (d < 0) return std::nullopt;
                        v = v * 16 + static_cast<unsigned>(d);
                    }
                    out += static_cast<char16_t>(v);
                    break;
                }
                default: return std::nullopt;
            }
        }
        // Reached when the line ends before the closing quote.
        return std::nullopt;
    }

    std::optional<std::vector<uint8_t>> hexBytes() {
        std::vector<uint8_t> out;
        while (!atEnd()) {
            // An odd digit count such as "012" fails here.
            if (i_ + 2 > s_.size()) return std::nullopt;
            int hi = hexDigit(s_[i_]), lo = hexDigit(s_[i_ + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<uint8_t>(hi * 16 + lo));
            i_ += 2;
            if (atEnd()) break;
            if (!consume(",")) return std::nullopt;
        }
        return out;
    }

    std::optional<uint32_t> hexNumber(size_t maxDigits) {
        uint32_t v = 0;
        size_t n = 0;
        // Reading stops after maxDigits, so "dword:123456789" takes eight digits and the parser
        // then fails with "text after the value".
        while (!atEnd() && hexDigit(peek()) >= 0 && n < maxDigits) {
            v = v * 16 + static_cast<uint32_t>(hexDigit(s_[i_++]));
            ++n;
        }
        if (n == 0) return std::nullopt;
        return v;
    }

private:
    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    std::string_view s_;
    size_t i_ = 0;
};

}  // namespace

// Reads the file line by line, tolerating CRLF and skipping ';' comments and blank lines. A
// repeated section merges into the same key, and a repeated value name replaces the earlier one in
// place. On failure, *error gets "line N: " plus the reason.
std::optional<std::unique_ptr<RegistryNode>> parseHive(std::string_view text, std::string* error) {
    auto root = std::make_unique<RegistryNode>();
    RegistryNode* current = nullptr;
    size_t lineNo = 0;
    size_t pos = 0;
    auto fail = [&](const std::string& why) -> std::optional<std::unique_ptr<RegistryNode>> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    // The condition lets a last line without a newline be read, and the breaks below stop after
    // it.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == ';') {
            if (end == text.size()) break;
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') return fail("a section line must end with ']'");
            // "[\]" and "[]" both select the root, since their paths split into no parts.
            std::string_view path = line.substr(1, line.size() - 2);
            current = root.get();
            for (const auto& part : splitKeyPath(path)) current = current->ensureChild(part);
        } else {
            if (!current) return fail("a value before the first [key] line");
            LineParser p(line);
            RegValue v;
            // "@" names the key's default value, which keeps an empty name.
            if (p.consume("@")) {
            } else if (auto name = p.quoted()) {
                v.name = utf16ToUtf8(*name);
            } else {
                return fail("a value line must start with a quoted name or @");
            }
            if (!p.consume("=")) return fail("'=' expected after the value name");
            bool expand = p.consume("expand:");
            // A value beginning with a quote, or with expand:, is text.
            if (expand || p.peek() == '"') {
                v.type = expand ? kRegExpandSz : kRegSz;
                auto s = p.quoted();
                if (!s) return fail("unterminated or badly escaped text");
                // Stored with a terminating zero, so the serializer writes it back as text.
                v.data = utf16ToLeBytes(*s, true);
            } else if (p.consume("dword:")) {
                // Fewer than eight digits are allowed, so "dword:ff" stores 255.
                auto n = p.hexNumber(8);
                if (!n) return fail("dword: needs up to eight hex digits");
                v.type = kRegDword;
                v.data = {uint8_t(*n), uint8_t(*n >> 8), uint8_t(*n >> 16), uint8_t(*n >> 24)};
            } else if (p.consume("hex:")) {
                auto bytes = p.hexBytes();
                if (!bytes) return fail("hex: needs comma-separated byte pairs");
                v.type = kRegBinary;
                v.data = std::move(*bytes);
            } else if (p.consume("hex(")) {
                auto t = p.hexNumber(8);
                if (!t || !p.consume("):")) return fail("hex(type): expected");
                auto bytes = p.hexBytes();
                if (!bytes) return fail("hex(type): needs comma-separated byte pairs");
                v.type = *t;
                v.data = std::move(*bytes);
            } else {
                return fail("unknown value kind");
            }
            // Only the value may follow "=", and anything after it rejects the whole file.
            if (!p.atEnd()) return fail("text after the value");
            if (auto* existing = current->findValue(v.name)) *existing = std::move(v);
            else current->values.push_back(std::move(v));
        }
        if (end == text.size()) break;
    }
    return root;
}

}  // namespace lexaro::platform
