/*
 * Implements the capture and playback queues that device implementations share. Each queue keeps
 * pointers to caller-owned headers in a deque guarded by a mutex: the owner's thread adds or
 * writes headers and resets, and the device's thread fills them through deliver or drains them
 * through take. A header's done flag is stored with release order, so a reader that loads it with
 * acquire order also sees the samples and counts written before it.
 */
#include "engine/sound/wave_queue.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lexaro::sound {

bool CaptureQueue::add(WaveHeader& header) {
    if (!header.prepared || !header.data || header.capacity == 0) return false;
    // The count is cleared before the header is queued, so filling always starts at offset 0, even
    // for a header used before.
    header.recorded.store(0, std::memory_order_relaxed);
    header.done.store(false, std::memory_order_release);
    std::lock_guard lock(mutex_);
    queue_.push_back(&header);
    return true;
}

size_t CaptureQueue::deliver(const int16_t* samples, size_t count) {
    std::vector<WaveHeader*> finished;
    size_t stored = 0;
    {
        std::lock_guard lock(mutex_);
        while (stored < count && !queue_.empty()) {
            WaveHeader& h = *queue_.front();
            size_t at = h.recorded.load(std::memory_order_relaxed);
            // For example, with capacity 160, 100 already recorded and 300 samples delivered, 60
            // are stored, the header finishes, and 240 go on to the next header.
            size_t n = std::min(count - stored, h.capacity - at);
            std::memcpy(h.data + at, samples + stored, n * sizeof(int16_t));
            stored += n;
            h.recorded.store(at + n, std::memory_order_release);
            if (at + n == h.capacity) {
                queue_.pop_front();
                h.done.store(true, std::memory_order_release);
                finished.push_back(&h);
            }
        }
    }
    // Notices run only after the mutex is released, so a notice that calls add to requeue its
    // header does not deadlock on mutex_.
    if (notice_)
        for (WaveHeader* h : finished) notice_(*h);
    // When the queue runs out, this is less than count; it is 0 for an empty queue.
    return stored;
}

bool CaptureQueue::empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

size_t CaptureQueue::size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void CaptureQueue::reset() {
    std::lock_guard lock(mutex_);
    // Partly filled headers keep their recorded count, so the owner can still use what they hold.
    for (WaveHeader* h : queue_) h->done.store(true, std::memory_order_release);
    queue_.clear();
}

bool PlaybackQueue::write(WaveHeader& header) {
    // A zero-length header with no data is accepted; the next take gives it back done.
    if (!header.prepared || header.length > header.capacity || (!header.data && header.length > 0)) return false;
    header.done.store(false, std::memory_order_release);
    std::lock_guard lock(mutex_);
    queue_.push_back(&header);
    return true;
}

size_t PlaybackQueue::take(int16_t* out, size_t count) {
    std::lock_guard lock(mutex_);
    size_t taken = 0;
    while (!queue_.empty()) {
        WaveHeader& h = *queue_.front();
        // position_ carries the offset into the front header across calls. For example, with
        // headers of 100 and 50 samples and count 120, the first is fully taken and done, and 20
        // come from the second, leaving position_ at 20.
        size_t n = std::min(count - taken, h.length - position_);
        std::memcpy(out + taken, h.data + position_, n * sizeof(int16_t));
        taken += n;
        position_ += n;
        if (position_ < h.length) break;
        queue_.pop_front();
        position_ = 0;
        h.done.store(true, std::memory_order_release);
    }
    return taken;
}

bool PlaybackQueue::empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

void PlaybackQueue::reset() {
    std::lock_guard lock(mutex_);
    for (WaveHeader* h : queue_) h->done.store(true, std::memory_order_release);
    queue_.clear();
    // The next header written then plays from its start.
    position_ = 0;
}

}  // namespace lexaro::sound
