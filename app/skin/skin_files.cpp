/*
 * Builds and reads the names of the numbered skin pictures: the file name from a number and the
 * screen's resolution, its path in the program folder, the high-resolution rewrite of a stored
 * path, and the number back from a path. Name matching folds ASCII letter case and looks only
 * after the last slash or backslash.
 */
#include "app/skin/skin_files.h"

#include "platform/device_root.h"
#include "platform/text.h"

namespace lexaro::app {

namespace {

size_t fileNameStart(std::u16string_view path) {
    size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? 0 : slash + 1;
}

// Replaces every occurrence of `from` (letter case ignored) at or after `start`.
bool replaceAll(std::u16string& text, size_t start, std::u16string_view from, std::u16string_view to) {
    bool replaced = false;
    // A lower-cased copy is searched and edited in step with text, so positions found in it stay
    // valid in the rewritten string.
    std::u16string folded = platform::asciiLower(text);
    std::u16string foldedFrom = platform::asciiLower(from);
    size_t at = folded.find(foldedFrom, start);
    while (at != std::u16string::npos) {
        text.replace(at, from.size(), to);
        folded.replace(at, from.size(), platform::asciiLower(to));
        replaced = true;
        // The search resumes after the inserted text, so a replacement that itself contains `from`
        // is not matched again.
        at = folded.find(foldedFrom, at + to.size());
    }
    return replaced;
}

}  // namespace

std::u16string skinFileName(int number, const ScreenForm& form) {
    // The digit is one character past '0', so only 0 to 9 give a digit; 1 gives "LX_skin1.bmp" or
    // "LX_skin1_L.jpg".
    std::u16string digit(1, static_cast<char16_t>(u'0' + number));
    return u"LX_skin" + digit + (form.highResolution() ? u"_L.jpg" : u".bmp");
}

std::filesystem::path skinFilePath(int number, const ScreenForm& form) {
    return platform::programDir() / platform::utf16ToUtf8(skinFileName(number, form));
}

bool skinFileExists(int number, const ScreenForm& form) {
    std::error_code ec;
    // The error_code form makes a missing file or an access error give false instead of throwing.
    return std::filesystem::is_regular_file(skinFilePath(number, form), ec);
}

std::u16string highResolutionSkinPath(std::u16string_view path) {
    std::u16string result(path);
    size_t start = fileNameStart(result);
    replaceAll(result, start, u".bmp", u".jpg");
    // "LX_skin2.bmp" becomes "LX_skin2.jpg", then "LX_skin2_L.jpg". "LX_skin1_L.jpg" holds neither
    // ".bmp" nor "1.jpg" and is left alone.
    if (!replaceAll(result, start, u"1.jpg", u"1_L.jpg")) replaceAll(result, start, u"2.jpg", u"2_L.jpg");
    return result;
}

int skinNumberOf(std::u16string_view path) {
    std::u16string name = platform::asciiLower(path.substr(fileNameStart(path)));
    // This is a substring test, tried for 1 first, so a name holding both strings gives 1.
    if (name.find(u"lx_skin1") != std::u16string::npos) return 1;
    if (name.find(u"lx_skin2") != std::u16string::npos) return 2;
    return 0;
}

}  // namespace lexaro::app
