#pragma once
// A sound device the test drives by hand: it fills capture buffers when the
// test says so, and can refuse to open or to prepare headers.

#include <memory>
#include <vector>

#include "engine/sound/wave_device.h"
#include "engine/sound/wave_queue.h"

namespace lexaro::test {

class ManualWaveIn : public sound::WaveIn {
public:
    ManualWaveIn(DoneNotice notice, bool prepareFails, ManualWaveIn** registry)
        : queue(std::move(notice)), prepareFails_(prepareFails), registry_(registry) {
        *registry_ = this;
    }
    ~ManualWaveIn() override {
        queue.reset();
        *registry_ = nullptr;
    }
    bool prepare(sound::WaveHeader& h) override { return h.prepared = !prepareFails_; }
    void unprepare(sound::WaveHeader& h) override { h.prepared = false; }
    bool add(sound::WaveHeader& h) override { return queue.add(h); }
    void start() override { running = true; }
    void stop() override { running = false; }
    void reset() override {
        running = false;
        queue.reset();
    }
    // The microphone hears `samples`.
    size_t deliver(const std::vector<int16_t>& samples) { return queue.deliver(samples.data(), samples.size()); }

    sound::CaptureQueue queue;
    bool running = false;

private:
    bool prepareFails_;
    ManualWaveIn** registry_;
};

class ManualSoundDevice : public sound::SoundDevice {
public:
    bool capture = true;
    int failingOpens = 0;  // this many opens fail before one succeeds
    bool prepareFails = false;
    int opens = 0;
    int lastRate = 0;
    ManualWaveIn* in = nullptr;  // the open capture, if any

    bool hasCapture() override { return capture; }
    bool hasPlayback() override { return capture; }
    std::unique_ptr<sound::WaveIn> openIn(int rate, sound::WaveIn::DoneNotice notice) override {
        ++opens;
        if (failingOpens > 0) {
            --failingOpens;
            return nullptr;
        }
        lastRate = rate;
        return std::make_unique<ManualWaveIn>(std::move(notice), prepareFails, &in);
    }
    std::unique_ptr<sound::WaveOut> openOut(int) override {
        ++opens;
        if (failingOpens > 0) {
            --failingOpens;
            return nullptr;
        }
        return nullptr;
    }
};

}  // namespace lexaro::test
