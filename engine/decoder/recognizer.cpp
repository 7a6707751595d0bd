/*
 * Runs one utterance from samples to an outcome: it checks the sample count against the hold and
 * length limits, computes features into the decoder's buffer, builds a fresh PhraseNet from the
 * transcribed phrases, then runs the decoder with the chosen model set and ranks its results.
 * recognise fills one RecognitionOutcome step by step, and every path that shows a result line
 * leaves through the finish lambda. The net is kept in net_ after the call because the decoder
 * still refers to it.
 */
#include "engine/decoder/recognizer.h"

#include "engine/decoder/acceptance.h"
#include "engine/decoder/phrase_net.h"
#include "engine/models/model_set.h"

namespace lexaro::engine {

// Only these two exact values pick a mode; any other word, 0 included, gives Default.
RecognitionMode recognitionModeOf(uint32_t hypoMode) {
    if (hypoMode == 0xF0000005) return RecognitionMode::Ranked;
    if (hypoMode == 0xF0000004) return RecognitionMode::AlternativeModels;
    return RecognitionMode::Default;
}

// Only references to the two model sets are kept, and the transcriber is moved in.
Recognizer::Recognizer(const ModelSet& firstSet, const ModelSet& secondSet, PhraseTranscriberFunction transcriber)
    : firstSet_(firstSet), secondSet_(secondSet), transcriber_(std::move(transcriber)) {}

RecognitionOutcome Recognizer::recognise(std::span<const int16_t> samples, bool holdMode,
                                         std::span<const RecognitionPhrase> phrases, RecognitionMode mode) {
    using Kind = RecognitionOutcome::Kind;
    RecognitionOutcome outcome;
    // Sets the kind, marks the result as shown and adds prefix plus result line as the last status
    // text, so an empty phrase list shows just "RiRuz: ". It returns a copy of the outcome.
    auto finish = [&](Kind kind, std::string resultLine) {
        outcome.kind = kind;
        outcome.showsResult = true;
        outcome.resultLine = std::move(resultLine);
        outcome.statusTexts.push_back(kStatusPrefix + outcome.resultLine);
        return outcome;
    };

    // This returns before "Recognizing..." is pushed, so a short hold has exactly one status text;
    // 16000 samples in hold mode already pass.
    if (holdMode && samples.size() < static_cast<size_t>(kShortHoldSamples)) {
        outcome.kind = Kind::ShortHold;
        outcome.statusTexts.push_back(kStatusShortHold);
        outcome.report = kHypoNone;
        return outcome;
    }
    outcome.statusTexts.push_back(kStatusRecognizing);
    // Too long is tested after "Recognizing..." is pushed, so it leaves two status texts and
    // showsResult false.
    if (samples.size() > static_cast<size_t>(kMaxSamples)) {
        outcome.kind = Kind::TooLong;
        outcome.statusTexts.push_back(kStatusTooLong);
        return outcome;
    }

    const int count = static_cast<int>(samples.size());
    // The value returned is the number of feature values written into the decoder's own buffer;
    // fewer than kMinFeatureValues means no complete frame.
    const int values =
        frontEnd_.ComputeFeatures(samples.data(), count, decoder_.featureBuffer(), Decoder::featureCapacityValues());
    if (values < kMinFeatureValues) return finish(Kind::NoFrames, kResultNoFrames);
    if (phrases.empty()) return finish(Kind::NoPhrases, "");

    const bool ranked = mode == RecognitionMode::Ranked;
    // Anything past kMaxPhrases is dropped, so every slot number fits the 16 bits a hypothesis
    // uses.
    if (phrases.size() > kMaxPhrases) phrases = phrases.first(kMaxPhrases);
    net_.reset();  // the old net goes before the new one is built
    net_ = NetCreate(static_cast<int>(phrases.size()) + 1, kPhrasePauseUnit);
    PhraseNet& net = *net_;
    // Phrases are added in list order, so the ranking below looks up phrases[slot] by the net
    // slot. A placeholder transcription is added but marked unsearchable.
    for (const RecognitionPhrase& phrase : phrases) {
        TranscribedPhrase t = transcriber_(phrase.oemText, ranked);
        net.add(phrase.tableIndex, t.units.data(), static_cast<int>(t.units.size()), t.text, !t.placeholder);
    }
    const ModelSet& models = mode == RecognitionMode::AlternativeModels ? secondSet_ : firstSet_;
    // Models are attached before the reset and the run, all on the net built just above.
    DecoderSetModels(decoder_, net, models);
    DecoderReset(decoder_);
    DecoderRun(decoder_, decoder_.featureBuffer(), values);
    outcome.frames = decoder_.statistics().frames;

    // Results come best first, and the loop index becomes each entry's rank, so rank 0 is the
    // best.
    const auto results = decoder_.results();
    for (int i = 0; i < decoder_.resultCount(); ++i) {
        const int slot = results[i].phrase;
        const NetPhrase& p = net.phrase(slot);
        outcome.ranking.push_back({p.tableIndex, phrases[slot].phraseId, results[i].cost, i});
        outcome.details.push_back(p.text);
    }
    // When acceptance passes, the report is the first ranked PhraseId and the result line is that
    // phrase's text.
    if (acceptBest(results, static_cast<int>(phrases.size()), ranked)) {
        outcome.report = outcome.ranking.front().phraseId;
        return finish(Kind::Accepted, outcome.details.front());
    }
    return finish(Kind::Rejected, kResultRejected);
}

}  // namespace lexaro::engine
