#pragma once
// WAV files of 16-bit PCM sound: whole files for tools and tests, and a
// streaming reader and writer for the file sound device.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lexaro::sound {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
};

// Reads a 16-bit PCM WAV file (plain or WAVE_FORMAT_EXTENSIBLE). Any other
// content gives nullopt and, when `error` is given, a sentence saying why.
std::optional<WavData> readWav(const std::filesystem::path& path, std::string* error);
// The same from bytes in memory.
std::optional<WavData> parseWav(const uint8_t* data, size_t size, std::string* error);

// Writes a 16-bit PCM WAV file; `count` counts samples of all channels.
// The file appears whole or not at all (written aside, then renamed).
bool writeWav(const std::filesystem::path& path, const int16_t* samples, size_t count,
              int sampleRate, int channels = 1);

// The format part of a WAV header.
struct WavFormat {
    int sampleRate = 0;
    int channels = 0;
};

// Reads the samples of a WAV file or FIFO as they arrive, never blocking
// longer than asked: a FIFO may have no writer yet, or a writer that sends
// sound at its own pace. A stream whose writer declared no length (the
// length word 0xFFFFFFFF or close to 2^31, as piping writers leave it) is
// followed until the writer closes it.
class WavStreamReader {
public:
    WavStreamReader() = default;
    ~WavStreamReader();
    WavStreamReader(const WavStreamReader&) = delete;
    WavStreamReader& operator=(const WavStreamReader&) = delete;

    bool open(const std::filesystem::path& path, std::string* error);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // Known once the header has arrived.
    std::optional<WavFormat> format() const;
    // Waits at most `timeoutMs` (-1 = until something arrives or the end)
    // and returns up to `maxSamples` samples (all channels counted). 0 with
    // atEnd() once the data is over; 0 with failed() when the header is not
    // one of a 16-bit PCM WAV (error() says why).
    size_t read(int16_t* out, size_t maxSamples, int timeoutMs);
    bool atEnd() const { return ended_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    bool fill(int timeoutMs);
    bool parsePending();

    int fd_ = -1;
    std::filesystem::path path_;
    std::vector<uint8_t> pending_;  // bytes read but not yet handed out
    std::optional<WavFormat> format_;
    uint64_t remaining_ = 0;  // data bytes still to come, as declared
    bool sourceClosed_ = false;
    bool ended_ = false;
    std::string error_;
};

// Writes a WAV file as samples come. The file exists under its name only
// after finish(); an abandoned writer removes its partial file.
class WavStreamWriter {
public:
    WavStreamWriter() = default;
    ~WavStreamWriter();
    WavStreamWriter(const WavStreamWriter&) = delete;
    WavStreamWriter& operator=(const WavStreamWriter&) = delete;

    bool open(const std::filesystem::path& path, int sampleRate, int channels);
    bool write(const int16_t* samples, size_t count);
    // Completes the header and moves the file into place.
    bool finish();
    void abandon();
    bool isOpen() const { return file_ != nullptr; }
    uint64_t samplesWritten() const { return dataBytes_ / 2; }

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::filesystem::path tempPath_;
    int sampleRate_ = 0;
    int channels_ = 0;
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
};

}  // namespace lexaro::sound
