/*
 * Turns a phrase into a WAV file for tests by running espeak-ng and then sox through the shell.
 * Every argument is single-quoted, so spaces and quotes in the text or the paths reach each tool
 * as one word. The file name is built from the text itself.
 */
#include "tests/support/spoken_wav.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lexaro::test {

namespace {

// An embedded quote ends the quoting, adds an escaped quote and reopens it, so it's becomes
// 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::filesystem::path spokenWav(const std::string& text, const std::filesystem::path& folder, int sampleRate,
                                const std::string& voice) {
    std::filesystem::create_directories(folder);
    std::string stem;
    for (char c : text) stem += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    auto raw = folder / (stem + "-raw.wav");
    auto wav = folder / (stem + ".wav");
    std::string speak = "espeak-ng -v " + quoted(voice) + " -w " + quoted(raw.string()) + " " + quoted(text);
    // -D: no dither, so the same text always gives the same samples.
    std::string convert = "sox -D " + quoted(raw.string()) + " -r " + std::to_string(sampleRate) +
                          " -c 1 -b 16 -e signed-integer " + quoted(wav.string());
    // sox runs only if espeak-ng succeeded; either failure marks the test failed but lets it
    // continue with an empty path.
    if (std::system(speak.c_str()) != 0 || std::system(convert.c_str()) != 0) {
        ADD_FAILURE() << "espeak-ng or sox could not make speech for \"" << text << "\"";
        return {};
    }
    return wav;
}

}  // namespace lexaro::test
