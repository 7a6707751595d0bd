/*
 * Loads the recogniser's files from one folder, in this order: the dictionary r.phs, the model set
 * cd.hmm, an optional second set cd1.hmm, and then the letter-to-sound model. The first failure
 * sets *error, which must not be null, and returns nullopt.
 */
#include "tools/vxrecog/recogniser_data.h"

#include "platform/text.h"
#include "tools/common/file_message.h"

namespace lexaro::vxrecog {

namespace fs = std::filesystem;

std::optional<RecogniserData> loadRecogniserData(const fs::path& folder, bool needSecondSet, std::string* error,
                                                 std::function<void(const std::string&)> onLetterToSoundFailure) {
    RecogniserData data;
    std::u16string dictionaryError;
    data.dictionary = engine::PhsLoadSilently(folder / "r.phs", &dictionaryError);
    if (!data.dictionary) {
        *error = toolcommon::fileMessage((folder / "r.phs").string(), platform::utf16ToUtf8(dictionaryError));
        return std::nullopt;
    }

    std::string reason;
    data.firstSet = engine::ModelSet::tryLoad(folder / "cd.hmm", &reason);
    if (!data.firstSet) {
        *error = (folder / "cd.hmm").string() + ": " + engine::kModelsDamagedMessage + " (" + reason + ")";
        return std::nullopt;
    }
    const fs::path second = folder / "cd1.hmm";
    // The second set is loaded whenever its file exists, or when the caller requires it even if it
    // is absent. If it fails to load, the whole load fails.
    if (fs::exists(second) || needSecondSet) {
        data.secondSet = engine::ModelSet::tryLoad(second, &reason);
        if (!data.secondSet) {
            *error = second.string() + ": " + engine::kModelsDamagedMessage + " (" + reason + ")";
            return std::nullopt;
        }
    }

    // p.dat and units.txt are not checked here. The callback is handed to the model for any later
    // failure, so a fault in them does not fail this function.
    data.letterToSound = std::make_unique<engine::DeferredLetterToSound>(folder / "p.dat", folder / "units.txt",
                                                                         std::move(onLetterToSoundFailure));
    return data;
}

}  // namespace lexaro::vxrecog
