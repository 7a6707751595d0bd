#pragma once
// The letter-to-sound converter, loaded the first time a word needs it.
//
// Only the ranked mode ever asks for it, and only for a word the dictionary
// lacks, so most runs of the engine never do: its model ("p.dat", several
// megabytes once read) would otherwise stay resident for nothing. The first
// get() reads the unit inventory and the model; a failure is remembered (and
// not retried), and problem() tells why.
//
//   DeferredLetterToSound lts(dir / "p.dat", dir / "units.txt");
//   if (const LetterToSound* converter = lts.get()) units = converter->units(word);

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/dictionary/letter_to_sound.h"

namespace lexaro::engine {

class DeferredLetterToSound {
public:
    // `onFailure` (if set) hears the problem once, when loading fails.
    DeferredLetterToSound(std::filesystem::path modelPath, std::filesystem::path inventoryPath,
                          std::function<void(const std::string& problem)> onFailure = {});
    DeferredLetterToSound(const DeferredLetterToSound&) = delete;
    DeferredLetterToSound& operator=(const DeferredLetterToSound&) = delete;

    // The converter, loading it on the first call; null when it cannot be loaded.
    const LetterToSound* get() const;
    // Whether get() has tried to load it.
    bool attempted() const { return attempted_; }
    // Why it could not be loaded (empty while it has not been tried or it loaded).
    const std::string& problem() const { return problem_; }

private:
    std::filesystem::path modelPath_;
    std::filesystem::path inventoryPath_;
    std::function<void(const std::string&)> onFailure_;
    // Loading is a cache fill: the converter is the same whenever it is read.
    mutable bool attempted_ = false;
    mutable std::unique_ptr<LetterToSound> converter_;
    mutable std::string problem_;
};

}  // namespace lexaro::engine
