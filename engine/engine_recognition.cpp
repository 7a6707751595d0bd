#include "engine/engine_recognition.h"

#include "enginelink/hypo_protocol.h"
#include "platform/codepage.h"

namespace lexaro::engine {

using namespace lexaro::enginelink;
using platform::oemToUtf16;
using platform::utf16ToOem;

std::unique_ptr<EngineRecognition> EngineRecognition::open(const std::filesystem::path& dir) {
    auto lexicon = EngineLexicon::open(dir);
    if (!lexicon) return nullptr;
    auto first = ModelSet::load(dir / "cd.hmm");
    auto second = ModelSet::load(dir / "cd1.hmm");
    return std::unique_ptr<EngineRecognition>(
        new EngineRecognition(std::move(lexicon), std::move(first), std::move(second)));
}

EngineRecognition::EngineRecognition(std::unique_ptr<EngineLexicon> lexicon, std::unique_ptr<ModelSet> first,
                                     std::unique_ptr<ModelSet> second)
    : lexicon_(std::move(lexicon)),
      first_(std::move(first)),
      second_(std::move(second)),
      transcriber_(lexicon_->transcriber()),
      recognizer_(*first_, *second_,
                  [this](std::string_view text, bool ranked) { return transcriber_.transcribe(text, ranked); }) {}

void EngineRecognition::recognize(const CapturedSpeech& speech, bool pushToTalk, EngineContext& ctx) {
    // The list as the owner wants it now; a sound transfer asked for instead
    // means there is nothing to recognise against.
    uint32_t command = ctx.owner.poll();
    if (command == HYPO_RECORD_GSM || command == HYPO_PLAY || command == HYPO_RECORD || command == HYPO_RECORD_LOW)
        return;
    PhraseList list = readPhraseList(ctx.area);
    if (isPlayCommand(command) || isRecordCommand(command)) list.phrases.clear();

    std::vector<RecognitionPhrase> phrases;
    phrases.reserve(list.phrases.size());
    for (const auto& p : list.phrases)
        phrases.push_back({static_cast<int>(p.index), utf16ToOem(p.text), p.phraseId});

    // Only a held key is measured by its length; an utterance the
    // end-pointer found is as long as it is.
    bool holdMode = pushToTalk && ctx.state.holdMode;
    std::span<const int16_t> samples(speech.samples, speech.count);
    RecognitionOutcome outcome = recognizer_.recognise(samples, holdMode, phrases, recognitionModeOf(list.mode));

    for (const auto& ranked : outcome.ranking)
        ctx.area.setEntryWord(static_cast<uint32_t>(ranked.tableIndex), kEntryRank, static_cast<uint32_t>(ranked.rank));
    if (outcome.showsResult) {
        std::vector<std::u16string> details;
        for (const auto& d : outcome.details) details.push_back(oemToUtf16(d));
        ctx.display.setSuggestions(details);
        ctx.display.setResultLine(oemToUtf16(outcome.resultLine));
        ctx.display.refresh();
    }
    // The last status is the outcome's own; it follows the report.
    for (size_t i = 0; i + 1 < outcome.statusTexts.size(); ++i) ctx.owner.status(oemToUtf16(outcome.statusTexts[i]));
    if (outcome.report) ctx.owner.result(*outcome.report);
    if (!outcome.statusTexts.empty()) ctx.owner.status(oemToUtf16(outcome.statusTexts.back()));
}

}  // namespace lexaro::engine
