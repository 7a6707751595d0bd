/*
 * Produces the stored sound of one phrase. The text, turned into kana for Japanese voices, is
 * synthesised by eSpeak NG in isolation, then trimmed, brought to a common peak, resampled to the
 * transfer rate and encoded in the chosen format. Each stage can fail with a message in `error`.
 * Audio that is silent after trimming gives an empty byte vector instead of a failure.
 */
#include "tools/ldpack/phrase_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/text.h"
#include "tools/common/espeak_synthesis.h"
#include "tools/common/japanese_reading.h"
#include "tools/common/resampling.h"

namespace lexaro::ldpack {

namespace {

int peakOf(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

}  // namespace

void trimSilence(toolcommon::SpeechAudio& audio, double marginSeconds) {
    auto& s = audio.samples;
    // Quiet means below 1/50 of the peak, with a floor of 1; e.g. a peak of 10000 gives a
    // threshold of 200.
    int threshold = std::max(1, peakOf(s) / 50);
    auto loud = [&](int16_t v) { return std::abs(static_cast<int>(v)) >= threshold; };
    auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) {
        s.clear();
        return;
    }
    // base() of the reverse iterator points one past the last loud sample, so [first, last) covers
    // every loud sample.
    auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    auto margin = static_cast<std::ptrdiff_t>(marginSeconds * audio.sampleRate);
    // The margin is clamped at both ends of the buffer; e.g. 0.06 s at 16000 Hz is 960 samples, or
    // fewer if the sound starts or ends closer to the edge.
    auto begin = first - std::min(margin, first - s.begin());
    auto end = last + std::min(margin, s.end() - last);
    s = std::vector<int16_t>(begin, end);
}

void normalisePeak(toolcommon::SpeechAudio& audio, double peakFraction) {
    int peak = peakOf(audio.samples);
    if (peak == 0) return;
    // E.g. a peak of 16384 with fraction 0.8 gives a gain of about 1.6; the clamp keeps rounded
    // values inside the int16 range.
    double gain = peakFraction * 32767.0 / peak;
    for (int16_t& v : audio.samples)
        v = static_cast<int16_t>(std::clamp(std::lround(v * gain), -32768L, 32767L));
}

std::optional<std::string> textForSpeech(std::u16string_view text, const std::string& voice, std::string* error) {
    std::string utf8 = platform::utf16ToUtf8(text);
    if (voice == "ja" || voice.starts_with("ja-") || voice.starts_with("ja+")) return toolcommon::japaneseSpokenKana(utf8, error);
    return utf8;
}

std::optional<std::vector<uint8_t>> makePhraseSound(std::u16string_view text, const std::string& voice,
                                                    const PhraseSoundOptions& options, std::string* error) {
    auto spoken = textForSpeech(text, voice, error);
    if (!spoken) return std::nullopt;
    toolcommon::EspeakOptions speech;
    speech.voice = voice;
    speech.wordsPerMinute = options.wordsPerMinute;
    // A phrase's sound depends on its text alone, whatever was built before.
    speech.isolated = true;
    auto audio = toolcommon::synthesizeWithEspeak(*spoken, speech, error);
    if (!audio) return std::nullopt;
    trimSilence(*audio);
    if (audio->samples.empty()) return std::vector<uint8_t>();
    normalisePeak(*audio);
    auto narrow = toolcommon::resample(*audio, sound::kTransferSampleRate, error);
    if (!narrow) return std::nullopt;
    auto bytes = sound::encodeTransfer(narrow->samples.data(), narrow->samples.size(), options.format);
    if (bytes.empty()) {
        if (error) *error = "the sound cannot be compressed";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace lexaro::ldpack
