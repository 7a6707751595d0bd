/*
 * Holds the training settings used by default and turns one command-line option and its value into
 * a change of those settings. applyTrainingOption clears the error first, so a false result with
 * an empty error means the option is unknown and one with an error set means its value is bad. The
 * caller can then try its own options before or after these. List values are split on commas and
 * parsed item by item.
 */
#include "tools/ltstrain/training_options.h"

#include "tools/common/number_text.h"

namespace lexaro::ltstrain {

TrainingOptions defaultTrainingOptions() {
    TrainingOptions options;
    // Order 7 with n-grams of order 5 and up seen at least twice: held-out
    // accuracy within about one point of the unpruned model at 40 % of its
    // size (see bench/dictionary).
    options.ngram.order = 7;
    // One minimum count for each order from 1 to 7: orders 1 to 4 keep every n-gram, orders 5 to 7
    // need two sightings.
    options.ngram.minCounts = {1, 1, 1, 1, 2, 2, 2};
    return options;
}

bool applyTrainingOption(std::string_view option, const std::string& value, TrainingOptions* options,
                         std::string* error) {
    // Cleared at the start so a leftover message cannot make an unknown option look like a bad
    // value.
    error->clear();
    uint32_t number = 0;
    if (option == "--order") {
        if (!toolcommon::parseNumber(value, number) || number < 1 || number > 8) {
            *error = "--order takes 1 to 8";
            return false;
        }
        options->ngram.order = number;
        return true;
    }
    if (option == "--iterations") {
        // Zero iterations is accepted; only values above 100 or non-numbers are refused.
        if (!toolcommon::parseNumber(value, number) || number > 100) {
            *error = "--iterations takes 0 to 100";
            return false;
        }
        options->aligner.iterations = int(number);
        return true;
    }
    if (option == "--shapes") {
        // "1:0,1:1,1:2,2:1": letters:phones of each graphone shape.
        options->aligner.shapes.clear();
        std::string_view rest = value;
        // For "1:0,2:1" the first pass takes "1:0" (letters 1, phones 0) and leaves "2:1". The
        // second pass finds no comma, takes the whole rest and ends. A trailing comma just ends
        // the loop.
        while (!rest.empty()) {
            size_t comma = rest.find(',');
            std::string_view item = rest.substr(0, comma);
            size_t colon = item.find(':');
            uint32_t letters = 0, phones = 0;
            if (colon == std::string_view::npos || !toolcommon::parseNumber(item.substr(0, colon), letters) ||
                !toolcommon::parseNumber(item.substr(colon + 1), phones) || letters < 1 || letters > 2 || phones > 2) {
                *error = "--shapes takes LETTERS:PHONES pairs (1-2 letters, 0-2 phones), separated by commas";
                return false;
            }
            options->aligner.shapes.push_back({uint8_t(letters), uint8_t(phones)});
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        // An empty value never enters the loop, so it lands here with no shapes.
        if (options->aligner.shapes.empty()) {
            *error = "--shapes needs at least one shape";
            return false;
        }
        return true;
    }
    if (option == "--min-counts") {
        // Unlike --shapes, an empty value here leaves the list empty and still returns true.
        options->ngram.minCounts.clear();
        std::string_view rest = value;
        while (!rest.empty()) {
            size_t comma = rest.find(',');
            if (!toolcommon::parseNumber(rest.substr(0, comma), number) || number < 1) {
                *error = "--min-counts takes counts of 1 or more, separated by commas";
                return false;
            }
            options->ngram.minCounts.push_back(number);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        return true;
    }
    // Not one of this file's options: false with the error still empty.
    return false;
}

}  // namespace lexaro::ltstrain
