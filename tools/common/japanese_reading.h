#pragma once
// How a Japanese text is spoken, in katakana, for a synthesiser that reads
// kana only (eSpeak NG names each kanji instead of reading it). MeCab with
// the IPA dictionary splits the text into words and gives each word's
// pronunciation (particles as spoken, long vowels marked); punctuation and
// words it does not know stay as written. Latin letters are first turned
// into katakana as Japanese says them ("ATM" as エーティーエム), full-width
// letters and digits into plain ones.

#include <optional>
#include <string>
#include <string_view>

namespace lexaro::toolcommon {

// UTF-8 in, UTF-8 out. Nothing (and `error` says why) when MeCab or its
// dictionary is missing.
std::optional<std::string> japaneseSpokenKana(std::string_view text, std::string* error = nullptr);

}  // namespace lexaro::toolcommon
