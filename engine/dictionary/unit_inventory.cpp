/*
 * Parses the unit inventory text into phones, phone classes and context rows, then maps each phone
 * of a word to a unit code according to its neighbours. parse makes three passes over the same
 * split lines: phone declarations first, then class, pause and placeholder lines, then rows, so
 * any line may name something declared further down. After parsing, each phone's rows are ordered
 * most specific first. unitOf returns the first row whose left and right contexts both match, and
 * unitsOfWord does this for every phone with its in-word neighbours. phoneIndex_ links a phone
 * byte to its position in phones_ and in rowsByPhone_.
 */
#include "engine/dictionary/unit_inventory.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "platform/whole_file.h"

namespace lexaro::engine {

namespace {

// One line that is neither blank nor a comment. Its number counts every line of the text, blank
// and comment lines included, so error messages point at the line as it appears in the file.
struct Line {
    int number = 0;
    std::vector<std::string_view> fields;
};

// Splits the text at newlines, and each line at spaces, tabs and carriage returns, so CRLF files
// read the same as LF files. The fields are views into text and must not outlive it. Blank lines
// are dropped, and so is any line whose first field starts with '#'.
std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    size_t pos = 0;
    // The <= lets the last line be read when the text does not end in a newline. For text ending
    // in '\n', the final empty segment is read and then the break below ends the loop. Empty text
    // yields no lines.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        ++number;
        pos = end + 1;
        Line line{number, {}};
        size_t i = 0;
        while (i < raw.size()) {
            while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r')) ++i;
            size_t start = i;
            while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') ++i;
            if (i > start) line.fields.push_back(raw.substr(start, i - start));
        }
        // fields[0] is never empty, because only runs longer than zero are pushed, so reading its
        // first character stays in range.
        if (!line.fields.empty() && line.fields[0][0] != '#') lines.push_back(std::move(line));
        if (end == text.size()) break;
    }
    return lines;
}

// Accepts only a whole decimal field in 0..limit; a sign, trailing characters, overflow or a value
// above limit all give nullopt. With limit 254, "254" gives 254, while "255", "-1" and "12a" fail.
std::optional<unsigned> parseNumber(std::string_view field, unsigned limit) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size() || value > limit) return std::nullopt;
    return value;
}

bool isKeyword(std::string_view s) {
    return s == "phone" || s == "class" || s == "pause" || s == "placeholder";
}

// A name may not be "*", "#", the arrow or a keyword, and may not start with '#'. Such a field
// could not be told apart when read as a context or row, and as the first field of a line it would
// be dropped as a comment.
bool isValidName(std::string_view s) {
    return !s.empty() && s != "*" && s != "#" && s != "->" && !isKeyword(s) && s[0] != '#';
}

// Gives one context side a weight for ordering rows: a named phone or the word boundary weighs 2,
// a class 1 and "*" 0. A row's weight is the sum of both sides, so "V *" (2) outranks "VOWEL *"
// (1), and "VOWEL #" (3) outranks "V *".
int specificity(const UnitInventory::Context& c) {
    switch (c.kind) {
        case UnitInventory::Context::Kind::Phone:
        case UnitInventory::Context::Kind::Boundary: return 2;
        case UnitInventory::Context::Kind::Class: return 1;
        case UnitInventory::Context::Kind::Any: return 0;
    }
    return 0;
}

}  // namespace

// Reads the file whole and hands it to parse. Either failure is reported with the path in front,
// and error may be null.
std::optional<UnitInventory> UnitInventory::load(const std::filesystem::path& path, std::string* error) {
    std::string why;
    auto text = platform::readWholeFile(path, &why);
    if (!text) {
        if (error) *error = path.string() + ": cannot open the unit inventory: " + why;
        return std::nullopt;
    }
    std::string parseError;
    auto inventory = parse(*text, &parseError);
    if (!inventory && error) *error = path.string() + ": " + parseError;
    return inventory;
}

std::optional<UnitInventory> UnitInventory::parse(std::string_view text, std::string* error) {
    UnitInventory inv;
    auto fail = [&](int line, const std::string& message) -> std::optional<UnitInventory> {
        if (error) *error = line > 0 ? "line " + std::to_string(line) + ": " + message : message;
        return std::nullopt;
    };

    std::vector<Line> lines = splitLines(text);

    // Phones first, so that classes and rows may name phones declared below them.
    for (const Line& line : lines) {
        // Phone ids are bytes 0 to 254, and both the name and the byte must be unique. The byte is
        // checked through phoneIndex_, whose entries stay -1 until a phone claims them.
        if (line.fields[0] != "phone") continue;
        if (line.fields.size() != 3) return fail(line.number, "expected \"phone NAME BYTE\"");
        std::string_view name = line.fields[1];
        if (!isValidName(name)) return fail(line.number, "invalid phone name '" + std::string(name) + "'");
        auto id = parseNumber(line.fields[2], 254);
        if (!id) return fail(line.number, "phone byte must be a number from 0 to 254");
        if (inv.phoneByName(name)) return fail(line.number, "phone '" + std::string(name) + "' declared twice");
        if (inv.phoneIndex_[*id] >= 0)
            return fail(line.number, "phone byte " + std::to_string(*id) + " is already used by '" +
                                         inv.phones_[inv.phoneIndex_[*id]].name + "'");
        // phoneIndex_ records the position the phone is about to take in phones_.
        inv.phoneIndex_[*id] = static_cast<int16_t>(inv.phones_.size());
        inv.phones_.push_back({std::string(name), static_cast<PhoneId>(*id)});
    }
    if (inv.phones_.empty()) return fail(0, "no phones declared");

    // The second pass reads classes and the two reserved units. Class members are stored as a
    // bitset indexed by phone byte, so matching a neighbour against a class is a single bit test.
    // The pause and placeholder lines do not choose a code: each must appear exactly once and
    // restate kPauseUnit or kPlaceholderUnit.
    bool havePause = false, havePlaceholder = false;
    for (const Line& line : lines) {
        std::string_view keyword = line.fields[0];
        if (keyword == "class") {
            if (line.fields.size() < 3) return fail(line.number, "expected \"class NAME PHONE...\"");
            std::string_view name = line.fields[1];
            // A class may not share a phone's name, because parseContext tries phones before
            // classes, so such a class could never be named in a row.
            if (!isValidName(name) || inv.phoneByName(name))
                return fail(line.number, "invalid class name '" + std::string(name) + "'");
            if (std::find(inv.classNames_.begin(), inv.classNames_.end(), name) != inv.classNames_.end())
                return fail(line.number, "class '" + std::string(name) + "' declared twice");
            std::bitset<256> members;
            for (size_t i = 2; i < line.fields.size(); ++i) {
                auto phone = inv.phoneByName(line.fields[i]);
                if (!phone) return fail(line.number, "unknown phone '" + std::string(line.fields[i]) + "'");
                members.set(*phone);
            }
            inv.classNames_.emplace_back(name);
            inv.classMembers_.push_back(members);
        } else if (keyword == "pause" || keyword == "placeholder") {
            bool pause = keyword == "pause";
            if (line.fields.size() != 2) return fail(line.number, "expected \"" + std::string(keyword) + " CODE\"");
            if ((pause && havePause) || (!pause && havePlaceholder))
                return fail(line.number, std::string(keyword) + " declared twice");
            auto code = parseNumber(line.fields[1], kUnitCodeLimit - 1);
            uint16_t expected = pause ? kPauseUnit : kPlaceholderUnit;
            if (!code || *code != expected)
                return fail(line.number, "the engine's " + std::string(keyword) + " unit is " + std::to_string(expected));
            (pause ? havePause : havePlaceholder) = true;
        }
    }
    if (!havePause) return fail(0, "no pause unit declared");
    if (!havePlaceholder) return fail(0, "no placeholder unit declared");

    // Resolves one context field by trying "*", "#", a phone name and then a class name, in that
    // order. The text is kept as written, and the duplicate check below compares it.
    auto parseContext = [&](std::string_view field, Context* out) {
        out->text = std::string(field);
        if (field == "*") {
            out->kind = Context::Kind::Any;
        } else if (field == "#") {
            out->kind = Context::Kind::Boundary;
        } else if (auto phone = inv.phoneByName(field)) {
            out->kind = Context::Kind::Phone;
            out->phone = *phone;
        } else if (auto it = std::find(inv.classNames_.begin(), inv.classNames_.end(), field);
                   it != inv.classNames_.end()) {
            out->kind = Context::Kind::Class;
            out->classIndex = static_cast<uint16_t>(it - inv.classNames_.begin());
        } else {
            return false;
        }
        return true;
    };

    // Rows are keyed by phone and the written text of both contexts, so the same phone with the
    // same two fields twice is rejected. A class context and a phone context that cover the same
    // neighbours still count as different rows.
    std::set<std::tuple<PhoneId, std::string, std::string>> seen;
    for (const Line& line : lines) {
        // In the third pass, every line that is not a declaration must be a five-field row such as
        // "AH V * -> 12".
        if (isKeyword(line.fields[0])) continue;
        if (line.fields.size() != 5 || line.fields[3] != "->")
            return fail(line.number, "expected \"PHONE LEFT RIGHT -> CODE\"");
        Row row;
        row.line = line.number;
        auto phone = inv.phoneByName(line.fields[0]);
        if (!phone) return fail(line.number, "unknown phone '" + std::string(line.fields[0]) + "'");
        row.phone = *phone;
        if (!parseContext(line.fields[1], &row.left))
            return fail(line.number, "unknown context '" + std::string(line.fields[1]) + "'");
        if (!parseContext(line.fields[2], &row.right))
            return fail(line.number, "unknown context '" + std::string(line.fields[2]) + "'");
        auto code = parseNumber(line.fields[4], kUnitCodeLimit - 1);
        if (!code) return fail(line.number, "unit code must be a number from 0 to 1023");
        // Rows may not use the codes reserved for the pause and the placeholder.
        if (*code == kPauseUnit || *code == kPlaceholderUnit)
            return fail(line.number, "unit " + std::to_string(*code) + " is reserved for the " +
                                         (*code == kPauseUnit ? "pause" : "placeholder"));
        row.unit = static_cast<uint16_t>(*code);
        if (!seen.insert({row.phone, row.left.text, row.right.text}).second)
            return fail(line.number, "a row for this phone and context already exists");
        inv.rows_.push_back(std::move(row));
    }

    // rowsByPhone_ is indexed by position in phones_, not by byte. Every row's phone was found by
    // phoneByName, so its phoneIndex_ entry is never -1 here.
    inv.rowsByPhone_.assign(inv.phones_.size(), {});
    for (size_t r = 0; r < inv.rows_.size(); ++r)
        inv.rowsByPhone_[inv.phoneIndex_[inv.rows_[r].phone]].push_back(r);
    for (size_t p = 0; p < inv.phones_.size(); ++p) {
        auto& list = inv.rowsByPhone_[p];
        // Stable: among equally specific rows the earlier one stays first.
        std::stable_sort(list.begin(), list.end(), [&](size_t a, size_t b) {
            const Row& ra = inv.rows_[a];
            const Row& rb = inv.rows_[b];
            // Sorts descending by the summed weights of both sides. For phone AH with rows "AH * *
            // -> 5", "AH V * -> 11" and "AH VOWEL # -> 12" in file order, the list becomes [VOWEL
            // #, V *, * *].
            return specificity(ra.left) + specificity(ra.right) > specificity(rb.left) + specificity(rb.right);
        });
        // Each phone needs a "* *" row, which matches any neighbours; this is what guarantees
        // unitOf a result for every declared phone.
        bool general = std::any_of(list.begin(), list.end(), [&](size_t r) {
            return inv.rows_[r].left.kind == Context::Kind::Any && inv.rows_[r].right.kind == Context::Kind::Any;
        });
        if (!general) return fail(0, "phone '" + inv.phones_[p].name + "' has no \"* *\" row");
    }
    return inv;
}

// Linear search by name over the declared phones.
std::optional<PhoneId> UnitInventory::phoneByName(std::string_view name) const {
    for (const Phone& p : phones_)
        if (p.name == name) return p.id;
    return std::nullopt;
}

std::string_view UnitInventory::phoneName(PhoneId id) const {
    int index = phoneIndex_[id];
    return index >= 0 ? std::string_view(phones_[index].name) : std::string_view();
}

// A boundary context matches only a missing neighbour, while phone and class contexts match only a
// present one, so "V" never matches at the edge of a word.
bool UnitInventory::matches(const Context& context, std::optional<PhoneId> neighbour) const {
    switch (context.kind) {
        case Context::Kind::Any: return true;
        case Context::Kind::Boundary: return !neighbour;
        case Context::Kind::Phone: return neighbour && *neighbour == context.phone;
        case Context::Kind::Class: return neighbour && classMembers_[context.classIndex].test(*neighbour);
    }
    return false;
}

// Takes the first matching row in most-specific-first order. With the rows above, AH with left V
// and right K skips "VOWEL #" because a right neighbour exists and gets 11 from "V *". AH with no
// left neighbour falls through to "* *" and gets 5.
std::optional<uint16_t> UnitInventory::unitOf(PhoneId phone, std::optional<PhoneId> left,
                                              std::optional<PhoneId> right) const {
    int index = phoneIndex_[phone];
    if (index < 0) return std::nullopt;
    for (size_t r : rowsByPhone_[index]) {
        const Row& row = rows_[r];
        if (matches(row.left, left) && matches(row.right, right)) return row.unit;
    }
    return std::nullopt;  // unreachable: every phone has a "* *" row
}

// Neighbours come only from within the word, so the first phone has a boundary on its left and the
// last phone a boundary on its right. For bytes [K, AE, T], AE is looked up with left K and right
// T, and K with no left neighbour. An empty span gives an empty vector.
std::optional<std::vector<uint16_t>> UnitInventory::unitsOfWord(std::span<const PhoneId> phones) const {
    std::vector<uint16_t> units;
    units.reserve(phones.size());
    for (size_t i = 0; i < phones.size(); ++i) {
        std::optional<PhoneId> left = i > 0 ? std::optional<PhoneId>(phones[i - 1]) : std::nullopt;
        std::optional<PhoneId> right = i + 1 < phones.size() ? std::optional<PhoneId>(phones[i + 1]) : std::nullopt;
        auto unit = unitOf(phones[i], left, right);
        if (!unit) return std::nullopt;
        units.push_back(*unit);
    }
    return units;
}

// The std::set removes codes shared by several rows and yields the rest in ascending order. The
// pause and placeholder codes are always included.
std::vector<uint16_t> UnitInventory::unitCodes() const {
    std::set<uint16_t> codes{pauseUnit_, placeholderUnit_};
    for (const Row& row : rows_) codes.insert(row.unit);
    return {codes.begin(), codes.end()};
}

}  // namespace lexaro::engine
