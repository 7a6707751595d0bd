/*
 * Reads the phrase list line by line and keeps each line twice: as written, and converted to the
 * OEM code page through UTF-16. If the file cannot be opened or a read fails, the function sets
 * *error and returns nullopt.
 */
#include "tools/vxrecog/phrase_file.h"

#include <fstream>

#include "platform/codepage.h"
#include "platform/text.h"

namespace lexaro::vxrecog {

std::optional<std::vector<ListedPhrase>> readPhraseFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path.string() + ": cannot open the phrase file";
        return std::nullopt;
    }
    std::vector<ListedPhrase> phrases;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        first = false;
        // The file is opened in binary mode, so a trailing CR stays in the line and is removed
        // here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        phrases.push_back({line, platform::utf16ToOem(platform::utf8ToUtf16(line))});
    }
    if (in.bad()) {
        *error = path.string() + ": cannot read the phrase file";
        return std::nullopt;
    }
    return phrases;
}

}  // namespace lexaro::vxrecog
