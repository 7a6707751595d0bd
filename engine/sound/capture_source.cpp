/*
 * Wraps a WAV stream reader. pullInput reads interleaved frames and averages them to mono in
 * pending_; read hands pending_ out directly, or through a soxr resampler created once the header
 * gives the input rate. A failed open, read or converter setup records problem_ and sets
 * silentForever_, after which read returns nothing.
 */
#include "engine/sound/capture_source.h"

#include <soxr.h>

#include <algorithm>

namespace lexaro::sound {

CaptureSource::CaptureSource(const std::filesystem::path& path, int outputRate) : outputRate_(outputRate) {
    // open fills problem_ when it fails.
    if (path.empty() || !reader_.open(path, &problem_)) silentForever_ = true;
}

CaptureSource::~CaptureSource() {
    if (converter_) soxr_delete(converter_);
}

bool CaptureSource::ended() const {
    // With a converter, the end also waits for its last held samples to be drained.
    return silentForever_ || (reader_.atEnd() && pending_.empty() && (!converter_ || flushed_));
}

bool CaptureSource::startConverter() {
    // Set before the check so a failed setup is never retried; equal rates leave converter_ null.
    converterReady_ = true;
    const int inputRate = reader_.format()->sampleRate;
    if (inputRate == outputRate_) return true;
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    converter_ = soxr_create(inputRate, outputRate_, 1, &error, &io, &quality, nullptr);
    if (error || !converter_) {
        problem_ = std::string("cannot convert its sample rate: ") + (error ? error : "unknown error");
        silentForever_ = true;
        return false;
    }
    return true;
}

bool CaptureSource::pullInput(size_t outputWanted, int timeoutMs) {
    auto format = reader_.format();
    size_t frames = outputWanted;
    if (format && format->sampleRate != outputRate_)
        frames = std::max<size_t>(1, outputWanted * size_t(format->sampleRate) / size_t(outputRate_));
    // Before the header arrives, one channel is assumed.
    const size_t channels = format ? size_t(format->channels) : 1;
    interleaved_.resize(frames * channels);
    size_t got = reader_.read(interleaved_.data(), interleaved_.size(), timeoutMs);
    if (reader_.failed()) {
        problem_ = reader_.error();
        silentForever_ = true;
        return false;
    }
    format = reader_.format();
    if (!format) return false;  // the header has not arrived yet
    if (!converterReady_ && !startConverter()) return false;
    const size_t n = size_t(format->channels);
    // got counts samples, so this steps by whole frames; integer division truncates, so stereo 3
    // and -4 give 0.
    for (size_t f = 0; f + n <= got; f += n) {
        int sum = 0;
        for (size_t c = 0; c < n; ++c) sum += interleaved_[f + c];
        pending_.push_back(int16_t(sum / int(n)));
    }
    return got > 0;
}

size_t CaptureSource::read(int16_t* out, size_t count, int timeoutMs) {
    size_t produced = 0;
    int wait = timeoutMs;
    while (produced < count && !silentForever_) {
        if (pending_.empty() && !reader_.atEnd()) {
            pullInput(count - produced, wait);
            // Only the first pull waits; later ones in the same call do not block.
            wait = 0;
        }
        size_t used = 0, made = 0;
        if (!converter_) {
            made = std::min(pending_.size(), count - produced);
            std::copy_n(pending_.begin(), made, out + produced);
            used = made;
        } else if (!pending_.empty()) {
            soxr_process(converter_, pending_.data(), pending_.size(), &used, out + produced, count - produced, &made);
        } else if (reader_.atEnd() && !flushed_) {
            // The sound is over: drain what the converter still holds.
            soxr_process(converter_, nullptr, 0, nullptr, out + produced, count - produced, &made);
            // An empty drain marks the converter finished so ended() can turn true.
            if (made == 0) flushed_ = true;
        }
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(used));
        produced += made;
        // Stops when a pass neither consumed nor produced anything, returning a short count.
        if (used == 0 && made == 0) break;  // nothing more right now
    }
    return produced;
}

}  // namespace lexaro::sound
