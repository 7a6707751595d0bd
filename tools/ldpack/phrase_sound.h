#pragma once
// The recorded sound of a phrase in a pack: the text spoken by eSpeak NG
// in the pack's language, trimmed of the silence around it, brought to a
// common peak level, resampled to 8000 Hz and compressed into one of the
// engine's playback formats (GSM 6.10 with its marker by default).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sound/sound_transfer.h"
#include "tools/common/speech_audio.h"

namespace lexaro::ldpack {

struct PhraseSoundOptions {
    sound::TransferFormat format = sound::TransferFormat::Gsm;
    int wordsPerMinute = 150;  // a little slower than eSpeak's 175: phrases to learn from
};

// Cuts leading and trailing stretches quieter than 2 % of the peak,
// keeping `marginSeconds` of them on each side.
void trimSilence(toolcommon::SpeechAudio& audio, double marginSeconds = 0.06);
// Scales the audio so that its peak is `peakFraction` of full scale.
void normalisePeak(toolcommon::SpeechAudio& audio, double peakFraction = 0.8);

// What eSpeak NG is given to say: the text itself, except for Japanese
// (voice "ja"), whose kanji it cannot read: there the spoken kana.
std::optional<std::string> textForSpeech(std::u16string_view text, const std::string& voice, std::string* error);

// The stored sound of `text` spoken with eSpeak NG voice `voice`. Empty
// when speech yields no sound at all (the phrase is then stored without
// one); nothing, with `error` set, when synthesis or compression fails.
std::optional<std::vector<uint8_t>> makePhraseSound(std::u16string_view text, const std::string& voice,
                                                    const PhraseSoundOptions& options, std::string* error);

}  // namespace lexaro::ldpack
