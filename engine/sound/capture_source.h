#pragma once
// What the file sound device hears: the samples of a WAV file or FIFO,
// mixed down to mono and converted to the capture's rate. A source that is
// not sound, or that has ended, is silent from then on.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sound/wav_file.h"

struct soxr;

namespace lexaro::sound {

class CaptureSource {
public:
    // An empty path is a microphone that hears nothing.
    CaptureSource(const std::filesystem::path& path, int outputRate);
    ~CaptureSource();
    CaptureSource(const CaptureSource&) = delete;
    CaptureSource& operator=(const CaptureSource&) = delete;

    // Up to `count` samples at the output rate, waiting at most `timeoutMs`
    // for a FIFO's writer. Fewer (maybe 0) when the sound has not arrived
    // yet or has ended.
    size_t read(int16_t* out, size_t count, int timeoutMs);
    // No more sound will come.
    bool ended() const;
    // Why the source is silent, when it is not sound ("" otherwise).
    const std::string& problem() const { return problem_; }

private:
    bool startConverter();
    // Reads input for about `outputWanted` output samples into pending_;
    // false when nothing came.
    bool pullInput(size_t outputWanted, int timeoutMs);

    WavStreamReader reader_;
    int outputRate_;
    soxr* converter_ = nullptr;
    bool converterReady_ = false;  // the converter was set up (or is not needed)
    bool flushed_ = false;
    bool silentForever_ = false;
    std::string problem_;
    std::vector<int16_t> interleaved_;
    std::vector<int16_t> pending_;  // mono input not yet converted
};

}  // namespace lexaro::sound
