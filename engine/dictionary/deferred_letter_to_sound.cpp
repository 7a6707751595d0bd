/*
 * Wraps letter-to-sound loading so that the inventory and model are read on the first get() only,
 * with the result or the failure cached in mutable members.
 */
#include "engine/dictionary/deferred_letter_to_sound.h"

#include "engine/dictionary/unit_inventory.h"

namespace lexaro::engine {

DeferredLetterToSound::DeferredLetterToSound(std::filesystem::path modelPath, std::filesystem::path inventoryPath,
                                             std::function<void(const std::string& problem)> onFailure)
    : modelPath_(std::move(modelPath)), inventoryPath_(std::move(inventoryPath)), onFailure_(std::move(onFailure)) {}

const LetterToSound* DeferredLetterToSound::get() const {
    if (attempted_) return converter_.get();
    // This flag is set before loading, so a failed load is never retried.
    attempted_ = true;
    std::string error;
    // If the inventory fails, the converter stays null and the error keeps what that load
    // reported.
    if (auto units = UnitInventory::load(inventoryPath_, &error))
        converter_ = LetterToSound::load(modelPath_, *units, &error);
    if (!converter_) {
        // A generic message naming the model path is used when no loader gave a reason.
        problem_ = error.empty() ? "cannot load " + modelPath_.string() : error;
        if (onFailure_) onFailure_(problem_);
    }
    return converter_.get();
}

}  // namespace lexaro::engine
