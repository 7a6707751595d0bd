#pragma once
// The unit inventory: which acoustic unit each phone of a word stands for,
// depending on its neighbours in the word. Read from "units.txt" (its format
// is documented at the top of that file). The dictionary builder, the
// letter-to-sound converter and the acoustic-model trainer all map phones
// through it, so context-dependent units can be added to the file without
// touching any of them.

#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexaro::engine {

// A phone as it is written in the phone bytes of a dictionary entry.
using PhoneId = uint8_t;

// Units the engine relies on by number.
constexpr uint16_t kPauseUnit = 79;
constexpr uint16_t kPlaceholderUnit = 1;
// Unit codes are below this limit.
constexpr uint16_t kUnitCodeLimit = 1024;

class UnitInventory {
public:
    struct Phone {
        std::string name;
        PhoneId id = 0;
    };

    // One side of a row's context.
    struct Context {
        enum class Kind : uint8_t { Any, Boundary, Phone, Class };
        Kind kind = Kind::Any;
        PhoneId phone = 0;        // Kind::Phone
        uint16_t classIndex = 0;  // Kind::Class
        std::string text;         // as written in the file
    };

    // "PHONE LEFT RIGHT -> CODE"
    struct Row {
        PhoneId phone = 0;
        Context left;
        Context right;
        uint16_t unit = 0;
        int line = 0;  // line number in the file
    };

    // Reads the table; nullopt with a message naming the line on any error.
    static std::optional<UnitInventory> load(const std::filesystem::path& path, std::string* error);
    static std::optional<UnitInventory> parse(std::string_view text, std::string* error);

    const std::vector<Phone>& phones() const { return phones_; }
    std::optional<PhoneId> phoneByName(std::string_view name) const;
    // The phone's name, or empty for a byte no phone uses.
    std::string_view phoneName(PhoneId id) const;
    bool hasPhone(PhoneId id) const { return phoneIndex_[id] >= 0; }

    // The unit of `phone` after `left` and before `right` (nullopt: the word
    // boundary). Nullopt only for a byte that names no phone.
    std::optional<uint16_t> unitOf(PhoneId phone, std::optional<PhoneId> left,
                                   std::optional<PhoneId> right) const;
    // The units of a word's phones, each in its context within the word.
    // Nullopt if any byte names no phone.
    std::optional<std::vector<uint16_t>> unitsOfWord(std::span<const PhoneId> phones) const;

    uint16_t pauseUnit() const { return pauseUnit_; }
    uint16_t placeholderUnit() const { return placeholderUnit_; }

    // Every row in file order: what a model trainer needs to know which
    // units exist and where each applies.
    const std::vector<Row>& rows() const { return rows_; }
    // Every unit code that needs an acoustic model, ascending: the codes of
    // all rows, the pause and the placeholder.
    std::vector<uint16_t> unitCodes() const;

private:
    bool matches(const Context& context, std::optional<PhoneId> neighbour) const;

    std::vector<Phone> phones_;
    static constexpr std::array<int16_t, 256> noPhones() {
        std::array<int16_t, 256> none{};
        none.fill(-1);
        return none;
    }

    std::array<int16_t, 256> phoneIndex_ = noPhones();  // PhoneId -> index in phones_, -1 for none
    std::vector<std::string> classNames_;
    std::vector<std::bitset<256>> classMembers_;
    std::vector<Row> rows_;
    // Per phone index: its rows' positions in rows_, most specific first.
    std::vector<std::vector<size_t>> rowsByPhone_;
    uint16_t pauseUnit_ = kPauseUnit;
    uint16_t placeholderUnit_ = kPlaceholderUnit;
};

}  // namespace lexaro::engine
