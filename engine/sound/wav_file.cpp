/*
 * Reads and writes 16-bit PCM WAV sound, either whole or as a stream. parseHeader walks the RIFF
 * chunks up to the data chunk and reports when it needs more bytes, so parseWav can use it on a
 * complete file and WavStreamReader can call it again each time bytes arrive from a file or FIFO.
 * The reader then hands out whole sample frames from its pending bytes until the declared length,
 * or the writer's end, is reached. WavStreamWriter writes a placeholder header and the samples to
 * a temporary file, then on finish rewrites the header and renames the file into place.
 */
#include "engine/sound/wav_file.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/whole_file.h"

namespace lexaro::sound {

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Writers that stream to a pipe cannot know the length and leave one of
// these in the size words.
constexpr uint32_t kStreamedSizeFloor = 0x7FFF0000;
// A stream that has not reached its data after this much header is not a
// sound stream worth waiting for.
constexpr size_t kMaxHeaderBytes = 1 << 20;

// Little-endian readers and writers that do not depend on the host's byte order.
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

enum class HeaderResult { Ok, NeedMore, Invalid };

struct ParsedHeader {
    WavFormat format;
    size_t dataOffset = 0;
    uint64_t dataBytes = 0;
    bool lengthUnknown = false;
};

// Returns an empty string for an acceptable format, otherwise the reason shown to the user; fmt is
// the chunk body and size its declared length.
std::string formatError(const uint8_t* fmt, size_t size) {
    if (size < 16) return "its format chunk is too short";
    uint16_t tag = le16(fmt);
    int channels = le16(fmt + 2);
    uint32_t rate = le32(fmt + 4);
    uint16_t blockAlign = le16(fmt + 12);
    uint16_t bits = le16(fmt + 14);
    if (tag == kFormatExtensible) {
        // The sub-format GUID: format code, then the fixed tail of the
        // standard audio sub-format GUIDs.
        static const uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        // An extensible body needs 40 bytes and an extension size of at least 22 before its
        // valid-bits word at 18 and its sub-format at 24 can be read.
        if (size < 40 || le16(fmt + 16) < 22) return "its extensible format chunk is too short";
        if (le16(fmt + 24) != kFormatPcm || std::memcmp(fmt + 26, kGuidTail, sizeof kGuidTail) != 0)
            return "its sound is not PCM (extensible sub-format " + std::to_string(le16(fmt + 24)) + ")";
        if (le16(fmt + 18) != 0 && le16(fmt + 18) != 16)
            return "its samples carry " + std::to_string(le16(fmt + 18)) + " valid bits; only 16-bit sound is supported";
    } else if (tag != kFormatPcm) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%04X", tag);
        return std::string("its sound is not PCM (format tag ") + buf + ")";
    }
    if (bits != 16) return "it has " + std::to_string(bits) + " bits per sample; only 16-bit sound is supported";
    if (channels < 1) return "it declares no channels";
    if (rate < 1 || rate > 1000000) return "its sample rate " + std::to_string(rate) + " is not usable";
    // Each frame holds one 16-bit sample per channel, so stereo needs an alignment of 4.
    if (blockAlign != 2 * channels) return "its block alignment does not match 16-bit samples";
    return {};
}

// NeedMore means the bytes so far are consistent but stop before the data chunk, so a stream
// caller can retry with more; Invalid puts the reason in error.
HeaderResult parseHeader(const uint8_t* p, size_t n, ParsedHeader* out, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return HeaderResult::Invalid;
    };
    if (n < 12) {
        // A short prefix is rejected as soon as its first four bytes show it is not RIFF, without
        // waiting for twelve.
        if (n >= 4 && std::memcmp(p, "RIFF", 4) != 0) return fail("it is not a WAV file (no RIFF header)");
        return HeaderResult::NeedMore;
    }
    if (std::memcmp(p, "RIFX", 4) == 0) return fail("it is a big-endian WAV file, which is not supported");
    if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return fail("it is not a WAV file (no RIFF/WAVE header)");
    size_t pos = 12;
    bool haveFormat = false;
    while (true) {
        if (pos + 8 > n) return HeaderResult::NeedMore;
        const uint8_t* chunk = p + pos;
        uint32_t size = le32(chunk + 4);
        // The data chunk ends the header; its size is not checked against n, because the sound may
        // still be arriving.
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return fail("its sound data comes before its format chunk");
            out->dataOffset = pos + 8;
            out->dataBytes = size;
            out->lengthUnknown = size >= kStreamedSizeFloor;
            return HeaderResult::Ok;
        }
        // Chunks are padded to even length, so a size-7 chunk at 12 is followed by the next at 12
        // + 8 + 8 = 28; 64 bits keep a huge declared size from wrapping.
        uint64_t next = uint64_t(pos) + 8 + size + (size & 1);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Waits for at most 40 body bytes, the most formatError reads, even when the chunk
            // declares more.
            if (pos + 8 + std::min<uint32_t>(size, 40) > n) return HeaderResult::NeedMore;
            std::string why = formatError(chunk + 8, size);
            if (!why.empty()) return fail(why);
            out->format.channels = le16(chunk + 10);
            out->format.sampleRate = int(le32(chunk + 12));
            haveFormat = true;
        }
        // Every chunk before data, fmt included, must be present in full before the walk moves on;
        // chunks other than fmt are skipped.
        if (next > n) return HeaderResult::NeedMore;
        pos = size_t(next);
    }
}

// The RIFF size counts the 36 header bytes after it plus the data, and the byte rate is rate × 2 ×
// channels, e.g. 32000 for 16000 Hz mono.
std::vector<uint8_t> headerBytes(int sampleRate, int channels, uint32_t dataBytes) {
    std::vector<uint8_t> h(44);
    std::memcpy(h.data(), "RIFF", 4);
    put32(&h[4], 36 + dataBytes);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    put32(&h[16], 16);
    put16(&h[20], kFormatPcm);
    put16(&h[22], uint16_t(channels));
    put32(&h[24], uint32_t(sampleRate));
    put32(&h[28], uint32_t(sampleRate) * 2 * uint32_t(channels));
    put16(&h[32], uint16_t(2 * channels));
    put16(&h[34], 16);
    std::memcpy(&h[36], "data", 4);
    put32(&h[40], dataBytes);
    return h;
}

void samplesFromBytes(const uint8_t* p, size_t count, int16_t* out) {
    for (size_t i = 0; i < count; ++i) out[i] = int16_t(le16(p + 2 * i));
}

}  // namespace

std::optional<WavData> parseWav(const uint8_t* data, size_t size, std::string* error) {
    ParsedHeader header;
    std::string why;
    switch (parseHeader(data, size, &header, &why)) {
    case HeaderResult::Invalid:
        if (error) *error = why;
        return std::nullopt;
    case HeaderResult::NeedMore:
        if (error) *error = "it ends before its sound data begins";
        return std::nullopt;
    case HeaderResult::Ok:
        break;
    }
    // dataOffset never exceeds size after an Ok header, because the walk checked that the data
    // chunk's 8-byte header was present.
    uint64_t present = size - header.dataOffset;
    uint64_t bytes = header.dataBytes;
    size_t frameBytes = size_t(2 * header.format.channels);
    // Declaring more than is present fails unless the size is a streamed placeholder; a streamed
    // stereo file with 10 bytes present keeps 8, two frames.
    if (bytes > present) {
        if (!header.lengthUnknown) {
            if (error)
                *error = "its sound data is cut short: " + std::to_string(bytes) + " bytes declared, " +
                         std::to_string(present) + " present";
            return std::nullopt;
        }
        // A streamed file ends where its writer stopped, possibly inside a
        // sample frame that was never completed.
        bytes = present - present % frameBytes;
    } else if (bytes % frameBytes != 0) {
        if (error) *error = "its sound data does not hold whole sample frames";
        return std::nullopt;
    }
    WavData wav;
    wav.sampleRate = header.format.sampleRate;
    wav.channels = header.format.channels;
    // The sample count is bytes / 2 across all channels, e.g. 8 stereo bytes give 4 interleaved
    // samples.
    wav.samples.resize(size_t(bytes / 2));
    samplesFromBytes(data + header.dataOffset, wav.samples.size(), wav.samples.data());
    return wav;
}

std::optional<WavData> readWav(const fs::path& path, std::string* error) {
    std::string why;
    std::optional<WavData> wav;
    // A read failure leaves the file reader's reason in why; either way the path is put in front
    // once.
    if (auto bytes = platform::readWholeFileBytes(path, &why)) wav = parseWav(bytes->data(), bytes->size(), &why);
    if (!wav && error) *error = path.string() + ": " + why;
    return wav;
}

bool writeWav(const fs::path& path, const int16_t* samples, size_t count, int sampleRate, int channels) {
    WavStreamWriter writer;
    // On an early return the writer's destructor closes and deletes its temporary file.
    if (!writer.open(path, sampleRate, channels)) return false;
    if (!writer.write(samples, count)) return false;
    return writer.finish();
}

// ----- WavStreamReader

WavStreamReader::~WavStreamReader() { close(); }

bool WavStreamReader::open(const fs::path& path, std::string* error) {
    // Closing first resets all stream state, so one reader can be reopened on another path.
    close();
    path_ = path;
    // Non-blocking, so that a FIFO without a writer yet does not hold the
    // caller; read() waits with a bound instead.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        if (error) *error = path.string() + ": it cannot be opened (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

void WavStreamReader::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pending_.clear();
    format_.reset();
    remaining_ = 0;
    sourceClosed_ = false;
    ended_ = false;
    error_.clear();
}

std::optional<WavFormat> WavStreamReader::format() const { return format_; }

bool WavStreamReader::fill(int timeoutMs) {
    // Once the source has closed, every later fill returns false without polling.
    if (fd_ < 0 || sourceClosed_) return false;
    pollfd pfd{fd_, POLLIN, 0};
    // A FIFO that never had a writer reports nothing here, so the wait
    // simply runs out; a plain file is always ready.
    if (::poll(&pfd, 1, timeoutMs) <= 0) return false;
    uint8_t buf[16384];
    ssize_t got = ::read(fd_, buf, sizeof buf);
    if (got > 0) {
        pending_.insert(pending_.end(), buf, buf + got);
        return true;
    }
    // Ready but empty: the file's end, or the FIFO's writer hung up.
    if (got == 0 || (errno != EAGAIN && errno != EINTR)) sourceClosed_ = true;
    return false;
}

bool WavStreamReader::parsePending() {
    ParsedHeader header;
    std::string why;
    switch (parseHeader(pending_.data(), pending_.size(), &header, &why)) {
    case HeaderResult::Invalid:
        error_ = path_.string() + ": " + why;
        return false;
    case HeaderResult::NeedMore:
        // A header still incomplete after 1 MiB sets the error instead of waiting any longer.
        if (pending_.size() > kMaxHeaderBytes) error_ = path_.string() + ": its header is too large";
        return false;
    case HeaderResult::Ok:
        break;
    }
    format_ = header.format;
    // An unknown length becomes UINT64_MAX, so only the source closing ends the stream.
    remaining_ = header.lengthUnknown ? UINT64_MAX : header.dataBytes;
    // Dropping the header leaves pending_ holding only sound bytes, which read consumes from the
    // front.
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(header.dataOffset));
    return true;
}

size_t WavStreamReader::read(int16_t* out, size_t maxSamples, int timeoutMs) {
    if (fd_ < 0 || ended_ || failed() || maxSamples == 0) return 0;
    // Each round either parses the header or waits up to timeoutMs for more; a timeout returns 0
    // without an error, so the caller may call again.
    while (!format_) {
        if (parsePending()) break;
        if (failed()) return 0;
        if (!fill(timeoutMs)) {
            if (sourceClosed_)
                error_ = path_.string() + (pending_.empty() ? ": it is empty" : ": it ends before its sound data begins");
            return 0;
        }
    }
    const size_t frameBytes = size_t(2 * format_->channels);
    // The smaller of what is left and what fits in out, cut to whole frames: stereo with
    // maxSamples 5 wants 10 bytes, cut to 8.
    size_t wantBytes = size_t(std::min<uint64_t>(remaining_, uint64_t(maxSamples) * 2));
    wantBytes -= wantBytes % frameBytes;
    if (pending_.size() < std::max(wantBytes, frameBytes)) {
        // Wait for the first piece, then take whatever else is already there.
        bool got = fill(timeoutMs);
        while (got && pending_.size() < wantBytes) got = fill(0);
    }
    // Only whole frames are handed out; a partial frame stays pending for the next call.
    size_t bytes = std::min(wantBytes, pending_.size() - pending_.size() % frameBytes);
    samplesFromBytes(pending_.data(), bytes / 2, out);
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(bytes));
    remaining_ -= bytes;
    // What follows the declared data, or a last incomplete frame of a
    // stream whose writer stopped, is not sound.
    if (remaining_ < frameBytes || (sourceClosed_ && pending_.size() < frameBytes)) ended_ = true;
    return bytes / 2;
}

// ----- WavStreamWriter

WavStreamWriter::~WavStreamWriter() { abandon(); }

bool WavStreamWriter::open(const fs::path& path, int sampleRate, int channels) {
    abandon();
    // Capped so that 2 × channels still fits the 16-bit block-alignment word.
    if (sampleRate < 1 || channels < 1 || channels > 0xFFFF / 2) return false;
    path_ = path;
    tempPath_ = path;
    // Writing under "<path>.part-<pid>" keeps the target from appearing until finish renames a
    // complete file into place.
    tempPath_ += ".part-" + std::to_string(::getpid());
    file_ = std::fopen(tempPath_.c_str(), "wb");
    if (!file_) return false;
    sampleRate_ = sampleRate;
    channels_ = channels;
    dataBytes_ = 0;
    failed_ = false;
    // A header with length 0 holds the place until finish rewrites it with the real length.
    auto header = headerBytes(sampleRate, channels, 0);
    failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
    return !failed_;
}

bool WavStreamWriter::write(const int16_t* samples, size_t count) {
    if (!file_ || failed_) return false;
    // The size words are 32 bits: a file may not grow beyond them.
    if (dataBytes_ + uint64_t(count) * 2 > UINT32_MAX - 36) {
        // A failure is latched: later writes refuse and finish discards the file.
        failed_ = true;
        return false;
    }
    uint8_t buf[4096];
    size_t done = 0;
    while (done < count) {
        // Samples become little-endian bytes 2048 at a time, which fills the 4096-byte buffer.
        size_t n = std::min(count - done, sizeof buf / 2);
        for (size_t i = 0; i < n; ++i) put16(buf + 2 * i, uint16_t(samples[done + i]));
        if (std::fwrite(buf, 1, 2 * n, file_) != 2 * n) {
            failed_ = true;
            return false;
        }
        done += n;
    }
    dataBytes_ += uint64_t(count) * 2;
    return true;
}

bool WavStreamWriter::finish() {
    if (!file_) return false;
    bool ok = !failed_;
    if (ok) {
        auto header = headerBytes(sampleRate_, channels_, uint32_t(dataBytes_));
        ok = std::fseek(file_, 0, SEEK_SET) == 0 &&
             std::fwrite(header.data(), 1, header.size(), file_) == header.size() && std::fflush(file_) == 0;
    }
    // The file is closed even after a failure, and a failed close fails the whole finish.
    ok = std::fclose(file_) == 0 && ok;
    // Cleared so a second finish returns false and abandon does nothing.
    file_ = nullptr;
    std::error_code ec;
    if (ok) fs::rename(tempPath_, path_, ec);
    // On any failure the temporary file is removed and the target path is not renamed over.
    if (!ok || ec) {
        fs::remove(tempPath_, ec);
        return false;
    }
    return true;
}

void WavStreamWriter::abandon() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    fs::remove(tempPath_, ec);
}

}  // namespace lexaro::sound
