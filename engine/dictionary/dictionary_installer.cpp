#include "engine/dictionary/dictionary_installer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/dictionary/phs_dictionary.h"

namespace lexaro::engine {

namespace {

namespace fs = std::filesystem;

struct NumberedFile {
    fs::path path;
    uint64_t number = 0;
};

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The file's number when its name matches "r*.phs".
std::optional<uint64_t> numberOf(const std::string& name) {
    if (name.size() < 5 || lowerAscii(name[0]) != 'r') return std::nullopt;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), lowerAscii);
    if (ext != ".phs") return std::nullopt;
    // Leading digits of the part before the first '.', like the C library's
    // number reading; anything else reads as 0. Very long numbers saturate.
    uint64_t number = 0;
    for (size_t i = 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        uint64_t digit = uint64_t(name[i] - '0');
        number = number > (std::numeric_limits<uint64_t>::max() - digit) / 10 ? std::numeric_limits<uint64_t>::max()
                                                                               : number * 10 + digit;
    }
    return number;
}

bool createEmptyFile(const fs::path& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace

bool installNewestDictionary(const fs::path& directory) {
    return installNewestDictionary(directory, [](const fs::path& path) {
        std::u16string error;
        return PhsLoadSilently(path, &error) != nullptr;
    });
}

bool installNewestDictionary(const fs::path& directory, const DictionaryCheck& loads) {
    std::vector<NumberedFile> files;
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (auto number = numberOf(name)) files.push_back({it->path(), *number});
    }
    if (files.empty()) return false;
    // Name order first, so that the winner among equal numbers does not
    // depend on the order the directory lists its files in.
    std::sort(files.begin(), files.end(), [](const NumberedFile& a, const NumberedFile& b) { return a.path < b.path; });
    const NumberedFile& winner = *std::max_element(
        files.begin(), files.end(), [](const NumberedFile& a, const NumberedFile& b) { return a.number < b.number; });

    std::error_code sizeError;
    const bool installable = winner.number > 0 && fs::file_size(winner.path, sizeError) > 0 && !sizeError;
    if (installable && !loads(winner.path)) {
        std::fprintf(stderr, "%s is not a dictionary the engine can load; keeping %s\n",
                     winner.path.string().c_str(), kDictionaryFileName);
        return false;
    }

    for (const NumberedFile& f : files)
        if (f.number > 0 && f.number < winner.number) fs::resize_file(f.path, 0, ec);

    if (!installable) return false;
    // One rename replaces the old dictionary, so there is never a moment
    // without an "r.phs".
    fs::rename(winner.path, directory / kDictionaryFileName, ec);
    if (ec) return false;
    createEmptyFile(winner.path);
    return true;
}

}  // namespace lexaro::engine
