// czjfont: builds the bitmap font (".czj") and its strip (".bmp") for a
// language pack whose script the device draws itself, holding exactly the
// characters the pack's phrases use.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "phrasebook/data/czj_file.h"
#include "tools/common/number_text.h"
#include "tools/common/same_file.h"
#include "tools/czjfont/bmp_file.h"
#include "tools/czjfont/glyph_strip.h"
#include "tools/czjfont/pack_characters.h"

namespace fs = std::filesystem;
using namespace lexaro;

namespace {

constexpr const char* kUsage =
    "Usage: czjfont --pack LANGUAGE.ld --font FILE[#FACE] [--font FILE[#FACE]]... [--height PIXELS]\n"
    "               [--mono] [--output FILE.czj]\n"
    "Writes FILE.czj and FILE.bmp (default: beside the pack, same base name). The first\n"
    "font that has a character draws it; FACE picks a face of a collection (.ttc).\n";

// "FILE#FACE" picks a face of a collection; a '#' that is not followed by a
// face number belongs to the file's name.
czjfont::FontFace parseFace(const std::string& arg) {
    czjfont::FontFace face;
    face.path = arg;
    // Only the last '#' counts: "a#b.ttc#2" gives path "a#b.ttc" and face 2, while "font#x" or
    // "font#-1" stays whole as the path.
    if (auto hash = arg.rfind('#'); hash != std::string::npos) {
        int index = 0;
        if (toolcommon::parseNumber(std::string_view(arg).substr(hash + 1), index) && index >= 0) {
            face.path = arg.substr(0, hash);
            face.index = index;
        }
    }
    return face;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path pack, output;
    std::vector<czjfont::FontFace> faces;
    czjfont::StripOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that takes a value matches only when one follows; otherwise it falls through
        // to the last branch, which reports the missing value.
        bool hasValue = i + 1 < argc;
        if (arg == "--pack" && hasValue) pack = argv[++i];
        else if (arg == "--font" && hasValue) faces.push_back(parseFace(argv[++i]));
        else if (arg == "--height" && hasValue) {
            // The whole argument must be a number, so "16px" is refused here; the 1..512 range is
            // checked by renderGlyphStrip.
            if (!toolcommon::parseNumber(argv[++i], options.glyphHeight)) {
                std::fprintf(stderr, "czjfont: --height takes a number of pixels, not '%s'\n", argv[i]);
                return 2;
            }
        } else if (arg == "--output" && hasValue) output = argv[++i];
        else if (arg == "--mono") options.monochrome = true;
        else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            bool takesValue = arg == "--pack" || arg == "--font" || arg == "--height" || arg == "--output";
            if (takesValue) std::fprintf(stderr, "czjfont: %s needs a value\n", arg.c_str());
            else std::fprintf(stderr, "czjfont: unknown argument '%s'\n", arg.c_str());
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (pack.empty() || faces.empty()) {
        // When both are missing, only --pack is named.
        std::fprintf(stderr, "czjfont: %s is missing\n", pack.empty() ? "--pack" : "--font");
        std::fputs(kUsage, stderr);
        return 2;
    }
    // E.g. --pack fr.ld writes fr.czj and fr.bmp beside it.
    if (output.empty()) output = fs::path(pack).replace_extension(".czj");
    // Both outputs are checked against the pack before any work; a path that does not exist yet
    // never matches.
    for (const fs::path& written : {output, fs::path(output).replace_extension(".bmp")}) {
        if (toolcommon::inputOverwrittenBy(written, {pack})) {
            std::fprintf(stderr, "czjfont: %s would overwrite the pack\n", written.c_str());
            std::fputs(kUsage, stderr);
            return 2;
        }
    }

    std::string error;
    auto characters = czjfont::packCharacters(pack, &error);
    if (!characters) {
        std::fprintf(stderr, "czjfont: %s\n", error.c_str());
        // Exit code 1 marks a failure during the work, against 2 for a bad command line.
        return 1;
    }
    auto strip = czjfont::renderGlyphStrip(*characters, faces, options);
    if (!strip.ok()) {
        std::fprintf(stderr, "czjfont: %s\n", strip.error.c_str());
        return 1;
    }
    // Missing characters only warn: they stay in the font with an empty cell.
    for (char16_t c : strip.missing)
        std::fprintf(stderr, "czjfont: warning: no font has U+%04X; it is stored without a glyph\n",
                     static_cast<unsigned>(c));
    fs::path bmp = fs::path(output).replace_extension(".bmp");
    // The bitmap is written first; when it fails, the short-circuit skips the font file.
    if (!czjfont::writeBmpFile(bmp, strip.image) || !phrasebook::writeCzjFile(output, strip.font)) {
        std::fprintf(stderr, "czjfont: cannot write %s or %s\n", output.c_str(), bmp.c_str());
        return 1;
    }
    // The count is the pack's characters, without the final entry the strip appends.
    std::printf("%s: %zu characters, glyphs %d pixels high (font size %d), strip %d pixels wide\n", output.c_str(),
                characters->size(), strip.font.glyphHeight, strip.pixelSize, strip.image.width);
    return 0;
}
