#pragma once
// Installing the newest numbered dictionary at engine start.
//
// A new dictionary arrives as "r<number>.phs" beside the engine (the number
// is the decimal text between the leading "r" and the first "."; "r.phs"
// itself counts as 0). The file with the highest number wins; every other
// file with a lower positive number is cut to zero length. A winner with a
// positive number and a non-zero size replaces "r.phs", and an empty file
// stays under its old name as the marker that this version is installed, so
// it is never installed again. Names match case-insensitively, as on the
// handheld's file system.

#include <filesystem>

namespace lexaro::engine {

// The dictionary every engine start loads.
constexpr const char* kDictionaryFileName = "r.phs";

// Returns true when a numbered dictionary was installed as "r.phs".
bool installNewestDictionary(const std::filesystem::path& directory);

}  // namespace lexaro::engine
