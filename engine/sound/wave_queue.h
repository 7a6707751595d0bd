#pragma once
// The headers queued to a device, shared by the device implementations:
// the device's thread fills (capture) or drains (playback) them in order,
// the owner's thread queues and resets them.

#include <deque>
#include <mutex>

#include "engine/sound/wave_device.h"

namespace lexaro::sound {

class CaptureQueue {
public:
    explicit CaptureQueue(WaveIn::DoneNotice notice = {}) : notice_(std::move(notice)) {}

    // Queues a prepared header to be filled from its start.
    bool add(WaveHeader& header);
    // Stores sound into the queued headers in order; each header that fills
    // up is given back done and noticed. Sound with no header to take it is
    // lost, as it is on a real device. Returns the samples stored.
    size_t deliver(const int16_t* samples, size_t count);
    bool empty() const;
    size_t size() const;
    // Gives every queued header back done, without notices.
    void reset();

private:
    mutable std::mutex mutex_;
    std::deque<WaveHeader*> queue_;
    WaveIn::DoneNotice notice_;
};

class PlaybackQueue {
public:
    bool write(WaveHeader& header);
    // Takes up to `count` samples to play; a header whose samples are all
    // taken is given back done. Returns the samples taken.
    size_t take(int16_t* out, size_t count);
    bool empty() const;
    void reset();

private:
    mutable std::mutex mutex_;
    std::deque<WaveHeader*> queue_;
    size_t position_ = 0;  // in the front header
};

}  // namespace lexaro::sound
