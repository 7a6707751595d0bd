#include "engine/sound/file_sound_device.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/sound/capture_source.h"
#include "engine/sound/wav_file.h"
#include "engine/sound/wave_queue.h"

namespace lexaro::sound {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct FileSoundDevice::Shared {
    std::mutex mutex;
    bool captureOpen = false;
    bool playbackOpen = false;
    int nextPlayback = 1;
};

namespace {

// Paces a stream of samples: when the next sample is due at `pacePercent`
// of real time, counted from the last restart.
class Pacer {
public:
    Pacer(int sampleRate, int pacePercent) : rate_(sampleRate), pace_(pacePercent) {}
    bool paced() const { return pace_ > 0; }
    void restart() {
        start_ = Clock::now();
        count_ = 0;
    }
    Clock::time_point due() const {
        auto us = int64_t(count_) * 1000000 * 100 / (int64_t(rate_) * pace_);
        return start_ + std::chrono::microseconds(us);
    }
    void advance(size_t samples) { count_ += samples; }

private:
    int rate_;
    int pace_;
    Clock::time_point start_ = Clock::now();
    uint64_t count_ = 0;
};

// A device thread's stop and wake-up signals.
class Worker {
public:
    template <typename Body>
    void run(Body body) {
        thread_ = std::thread([this, body] { body(); });
    }
    void quit() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void notify() {
        { std::lock_guard lock(mutex_); }
        wake_.notify_all();
    }
    // Waits until `ready` holds or the worker quits; false on quit.
    template <typename Ready>
    bool waitFor(Ready ready) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || ready(); });
        return !quit_;
    }
    // Waits until `when` or quit; false on quit.
    bool sleepUntil(Clock::time_point when) {
        std::unique_lock lock(mutex_);
        wake_.wait_until(lock, when, [&] { return quit_; });
        return !quit_;
    }
    bool quitting() {
        std::lock_guard lock(mutex_);
        return quit_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::thread thread_;
};

constexpr int kChunkMs = 10;
// Unpaced, sound is handed over in larger pieces.
constexpr size_t kFastChunkSamples = 1600;

class FileWaveIn : public WaveIn {
public:
    FileWaveIn(std::shared_ptr<FileSoundDevice::Shared> shared, const FileDeviceSettings& settings, int rate,
               DoneNotice notice)
        : shared_(std::move(shared)),
          queue_(std::move(notice)),
          source_(settings.captureFile, rate),
          pacer_(rate, settings.pacePercent),
          chunk_(settings.pacePercent > 0 ? size_t(rate) * kChunkMs / 1000 : kFastChunkSamples) {
        worker_.run([this] { loop(); });
    }
    ~FileWaveIn() override {
        reset();
        worker_.quit();
        std::lock_guard lock(shared_->mutex);
        shared_->captureOpen = false;
    }

    bool prepare(WaveHeader& h) override { return h.prepared = h.data && h.capacity > 0; }
    void unprepare(WaveHeader& h) override { h.prepared = false; }
    bool add(WaveHeader& h) override {
        bool ok = queue_.add(h);
        worker_.notify();
        return ok;
    }
    void start() override {
        ++starts_;
        running_ = true;
        worker_.notify();
    }
    void stop() override { running_ = false; }
    void reset() override {
        running_ = false;
        // The worker may be storing into the front header right now; the
        // queue's lock orders that before the headers come back.
        queue_.reset();
    }

private:
    void loop() {
        std::vector<int16_t> buffer(chunk_);
        size_t offset = 0, carried = 0;  // unpaced: sound read but not yet taken
        uint64_t startsSeen = 0;
        while (worker_.waitFor([&] { return running_.load() && (pacer_.paced() || !queue_.empty()); })) {
            if (uint64_t starts = starts_.load(); starts != startsSeen) {
                startsSeen = starts;
                pacer_.restart();
            }
            if (pacer_.paced()) {
                if (!worker_.sleepUntil(pacer_.due())) return;
                if (!running_) continue;
                // The microphone's sound of this moment: what has arrived,
                // and silence for what has not (or after the end).
                size_t got = source_.read(buffer.data(), chunk_, 0);
                std::fill(buffer.begin() + std::ptrdiff_t(got), buffer.end(), int16_t(0));
                queue_.deliver(buffer.data(), chunk_);
                pacer_.advance(chunk_);
            } else {
                // As fast as the engine takes it, nothing lost, and never
                // ahead of a FIFO's writer: wait for its sound until it ends.
                if (carried == 0) {
                    offset = 0;
                    while (carried == 0 && !source_.ended() && running_ && !worker_.quitting())
                        carried = source_.read(buffer.data(), chunk_, 20);
                    if (carried == 0 && source_.ended()) {
                        std::fill(buffer.begin(), buffer.end(), int16_t(0));
                        carried = chunk_;
                    }
                }
                size_t stored = queue_.deliver(buffer.data() + offset, carried);
                offset += stored;
                carried -= stored;
            }
            reportProblemOnce();
        }
    }

    void reportProblemOnce() {
        if (reported_ || source_.problem().empty()) return;
        reported_ = true;
        // A misconfigured stand-in microphone is the tester's concern: it
        // records silence and says why on the console.
        std::fprintf(stderr, "voxeng: the capture file gives no sound: %s\n", source_.problem().c_str());
    }

    std::shared_ptr<FileSoundDevice::Shared> shared_;
    CaptureQueue queue_;
    CaptureSource source_;
    Pacer pacer_;
    size_t chunk_;
    std::atomic<bool> running_{false};
    std::atomic<uint64_t> starts_{0};  // the pace counts from the latest start
    bool reported_ = false;
    Worker worker_;
};

class FileWaveOut : public WaveOut {
public:
    FileWaveOut(std::shared_ptr<FileSoundDevice::Shared> shared, const FileDeviceSettings& settings, int rate,
                fs::path file)
        : shared_(std::move(shared)), pacer_(rate, settings.pacePercent), chunk_(size_t(rate) * kChunkMs / 1000) {
        if (!file.empty() && !writer_.open(file, rate, 1))
            std::fprintf(stderr, "voxeng: cannot write the playback file %s\n", file.c_str());
        worker_.run([this] { loop(); });
    }
    ~FileWaveOut() override {
        reset();
        worker_.quit();
        if (writer_.isOpen()) writer_.finish();
        std::lock_guard lock(shared_->mutex);
        shared_->playbackOpen = false;
    }

    bool prepare(WaveHeader& h) override { return h.prepared = h.data && h.capacity > 0; }
    void unprepare(WaveHeader& h) override { h.prepared = false; }
    bool write(WaveHeader& h) override {
        bool ok = queue_.write(h);
        worker_.notify();
        return ok;
    }
    void reset() override { queue_.reset(); }

private:
    void loop() {
        std::vector<int16_t> buffer(pacer_.paced() ? chunk_ : kFastChunkSamples);
        bool idle = true;
        while (worker_.waitFor([&] { return !queue_.empty(); })) {
            // A pause in the sound restarts the clock: the loudspeaker does
            // not catch up on silence.
            if (idle) pacer_.restart();
            if (pacer_.paced() && !worker_.sleepUntil(pacer_.due())) return;
            size_t n = queue_.take(buffer.data(), buffer.size());
            idle = n == 0;
            if (n > 0 && writer_.isOpen()) writer_.write(buffer.data(), n);
            pacer_.advance(n);
            if (queue_.empty()) idle = true;
        }
    }

    std::shared_ptr<FileSoundDevice::Shared> shared_;
    PlaybackQueue queue_;
    WavStreamWriter writer_;
    Pacer pacer_;
    size_t chunk_;
    Worker worker_;
};

}  // namespace

FileSoundDevice::FileSoundDevice(FileDeviceSettings settings)
    : settings_(std::move(settings)), shared_(std::make_shared<Shared>()) {}

FileSoundDevice::~FileSoundDevice() = default;

bool FileSoundDevice::hasCapture() {
    std::error_code ec;
    return settings_.captureFile.empty() || fs::exists(settings_.captureFile, ec);
}

std::unique_ptr<WaveIn> FileSoundDevice::openIn(int sampleRate, WaveIn::DoneNotice notice) {
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->captureOpen || sampleRate <= 0) return nullptr;
        shared_->captureOpen = true;
    }
    return std::make_unique<FileWaveIn>(shared_, settings_, sampleRate, std::move(notice));
}

std::unique_ptr<WaveOut> FileSoundDevice::openOut(int sampleRate) {
    fs::path file;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->playbackOpen || sampleRate <= 0) return nullptr;
        shared_->playbackOpen = true;
        if (!settings_.playbackFolder.empty()) {
            // playback-0001.wav, playback-0002.wav, ...: the next name free.
            std::error_code ec;
            fs::create_directories(settings_.playbackFolder, ec);
            do {
                char name[32];
                std::snprintf(name, sizeof name, "playback-%04d.wav", shared_->nextPlayback++);
                file = settings_.playbackFolder / name;
            } while (fs::exists(file, ec));
        }
    }
    return std::make_unique<FileWaveOut>(shared_, settings_, sampleRate, std::move(file));
}

}  // namespace lexaro::sound
