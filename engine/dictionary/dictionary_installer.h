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
//
// A winner that does not load as a dictionary (a broken or partial copy)
// changes nothing: replacing "r.phs" with it would leave an engine that
// cannot start, and cutting the older numbered files would lose them too.
// It stays in place, so a good copy can still be put over it.

#include <filesystem>
#include <functional>

namespace lexaro::engine {

// The dictionary every engine start loads.
constexpr const char* kDictionaryFileName = "r.phs";

// Whether a file is a dictionary the engine can load.
using DictionaryCheck = std::function<bool(const std::filesystem::path&)>;

// Returns true when a numbered dictionary was installed as "r.phs". The
// first form checks the winner by loading it.
bool installNewestDictionary(const std::filesystem::path& directory);
bool installNewestDictionary(const std::filesystem::path& directory, const DictionaryCheck& loads);

}  // namespace lexaro::engine
