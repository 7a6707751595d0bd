// WAV files: what the engine, the tools and the file sound device read and
// write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "engine/sound/wav_file.h"
#include "tests/support/device_fixture.h"

using namespace lexaro::sound;
namespace fs = std::filesystem;

namespace {

// Builds a byte image in little-endian order. Each appender returns *this so calls chain in file
// order; for example, u32(44) appends 2C 00 00 00.
struct Bytes {
    std::vector<uint8_t> v;
    // Copies exactly four characters, so `t` must hold at least four.
    Bytes& tag(const char* t) {
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(t[i]));
        return *this;
    }
    Bytes& u16(uint16_t x) {
        v.push_back(uint8_t(x));
        v.push_back(uint8_t(x >> 8));
        return *this;
    }
    Bytes& u32(uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
        return *this;
    }
    Bytes& raw(const std::vector<uint8_t>& b) {
        for (uint8_t x : b) v.push_back(x);
        return *this;
    }
};

// A plain format chunk.
Bytes fmtChunk(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes b;
    // The chunk size is 16 for the plain PCM layout. The byte rate is rate × channels × bits / 8
    // and the block align is channels × bits / 8, so 8000 Hz mono 16-bit gives 16000 and 2.
    b.tag("fmt ").u32(16).u16(formatTag).u16(channels).u32(rate).u32(rate * channels * bits / 8);
    b.u16(uint16_t(channels * bits / 8)).u16(bits);
    return b;
}

// The 0xFFFE tag says to take the sample kind from `subFormat`, so 1 reads as PCM and 3 as float
// in the tests below. The stream is fixed at mono, 16000 Hz, 16 bits. The size 40 is the 16 plain
// bytes, plus 2 for cbSize, plus 22 extension bytes.
Bytes extensibleFmtChunk(uint16_t subFormat, uint16_t validBits) {
    Bytes b;
    b.tag("fmt ").u32(40).u16(0xFFFE).u16(1).u32(16000).u32(32000).u16(2).u16(16);
    b.u16(22).u16(validBits).u32(4);  // cbSize, valid bits, channel mask
    // The 16-byte sub-format identifier is `subFormat` (2 bytes) followed by these 14 fixed bytes.
    // Together with the 2 valid-bits bytes and the 4 mask bytes, that makes the 22 given by
    // cbSize.
    b.u16(subFormat).raw({0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    return b;
}

// The RIFF size counts everything after its own field, that is "WAVE" and the chunks, so the whole
// file is that size plus 8 bytes. Chunks keep the given order, which lets tests put data before
// fmt.
std::vector<uint8_t> riff(std::vector<Bytes> chunks) {
    Bytes body;
    body.tag("WAVE");
    for (auto& c : chunks) body.raw(c.v);
    Bytes all;
    all.tag("RIFF").u32(uint32_t(body.v.size())).raw(body.v);
    return all.v;
}

// `declared` replaces the true length of 2 bytes per sample, to imitate streamed or cut-short
// files. Each sample is written as its two's-complement bit pattern.
Bytes dataChunk(std::vector<int16_t> samples, std::optional<uint32_t> declared = {}) {
    Bytes b;
    b.tag("data").u32(declared.value_or(uint32_t(samples.size() * 2)));
    for (int16_t s : samples) b.u16(uint16_t(s));
    return b;
}

fs::path writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path p = lexaro::test::testDeviceRoot() / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the path is returned.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p;
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Sorting makes comparisons independent of the order the directory is listed in.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(WavFile, WrittenFilesReadBackExactlyAndAppearWhole) {
    fs::path dir = lexaro::test::testDeviceRoot() / "out";
    fs::create_directories(dir);
    std::vector<int16_t> stereo{0, -1, 32767, -32768, 1234, -4321};
    ASSERT_TRUE(writeWav(dir / "stereo.wav", stereo.data(), stereo.size(), 22050, 2));
    std::string error;
    auto back = readWav(dir / "stereo.wav", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->samples, stereo);
    // 44 header bytes plus 6 samples × 2 bytes.
    EXPECT_EQ(fs::file_size(dir / "stereo.wav"), 44u + 12u);
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"stereo.wav"});  // nothing left aside

    // A null pointer with a count of zero must still give a valid file with no sound, which reads
    // back empty.
    ASSERT_TRUE(writeWav(dir / "empty.wav", nullptr, 0, 8000));
    back = readWav(dir / "empty.wav", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->samples.empty());

    // Writing into a folder that does not exist fails rather than creating the folder.
    EXPECT_FALSE(writeWav(dir / "no-such-folder" / "x.wav", stereo.data(), stereo.size(), 8000));
}

TEST(WavFile, ReadsExtensiblePcmPastUnknownOddSizedChunks) {
    Bytes list;
    // Because the size is odd, the parser must step over 4 bytes, not 3. Otherwise the fmt tag
    // that follows would be read one byte early.
    list.tag("LIST").u32(3).raw({'a', 'b', 'c', 0});  // odd size, one pad byte
    auto bytes = riff({list, extensibleFmtChunk(1, 16), dataChunk({5, -5, 300})});
    std::string error;
    auto wav = parseWav(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->sampleRate, 16000);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->samples, (std::vector<int16_t>{5, -5, 300}));
}

TEST(WavFile, StreamedFilesWithoutLengthReadToTheirEnd) {
    // Piping writers leave 0x7FFFF000 (or -1) as the length; a last half
    // sample frame is not sound.
    for (uint32_t declared : {0x7FFFF000u, 0xFFFFFFFFu}) {
        auto bytes = riff({fmtChunk(1, 1, 8000, 16), dataChunk({1, 2, 3}, declared)});
        // The data now holds 7 bytes. A reader that takes the whole samples gives 7 / 2 = 3
        // samples and drops this byte.
        bytes.push_back(0x7F);
        std::string error;
        auto wav = parseWav(bytes.data(), bytes.size(), &error);
        ASSERT_TRUE(wav) << error;
        EXPECT_EQ(wav->samples, (std::vector<int16_t>{1, 2, 3}));
    }
}

TEST(WavFile, RejectsWhatIsNotSixteenBitPcmWithAReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    auto rifx = riff({fmtChunk(1, 1, 8000, 16), dataChunk({1})});
    // Only the first tag changes, so the file is otherwise valid and only the byte order is
    // rejected.
    std::memcpy(rifx.data(), "RIFX", 4);
    // Each case must fail and its error must contain `reason`. In "cut short", 2 samples make 4
    // bytes against 400 declared. In "half frame", 3 stereo samples are 6 bytes, which is 1.5
    // frames of 4 bytes each.
    std::vector<Case> cases{
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV file"},
        {"empty", {}, "ends before its sound data"},
        {"big-endian", rifx, "big-endian"},
        {"8-bit", riff({fmtChunk(1, 1, 8000, 8), dataChunk({1})}), "8 bits per sample"},
        {"float", riff({fmtChunk(3, 1, 8000, 32), dataChunk({1, 2})}), "not PCM (format tag 0x0003)"},
        {"extensible float", riff({extensibleFmtChunk(3, 32), dataChunk({1})}), "not PCM"},
        {"no channels", riff({fmtChunk(1, 0, 8000, 16), dataChunk({})}), "no channels"},
        {"data first", riff({dataChunk({1}), fmtChunk(1, 1, 8000, 16)}), "before its format"},
        {"no data", riff({fmtChunk(1, 1, 8000, 16)}), "ends before its sound data"},
        {"cut short", riff({fmtChunk(1, 1, 8000, 16), dataChunk({1, 2}, 400)}), "400 bytes declared, 4 present"},
        {"half frame", riff({fmtChunk(1, 2, 8000, 16), dataChunk({1, 2, 3})}), "whole sample frames"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseWav(c.bytes.data(), c.bytes.size(), &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(readWav(lexaro::test::testDeviceRoot() / "missing.wav", &error));
    EXPECT_NE(error.find("missing.wav: it cannot be opened"), std::string::npos) << error;
    // A folder path fails with its own message, separate from the message for a file that cannot
    // be opened.
    EXPECT_FALSE(readWav(lexaro::test::testDeviceRoot(), &error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST(WavStreamReader, ReadsAPlainFileInPiecesAndStopsAtTheDeclaredEnd) {
    std::vector<int16_t> samples(1000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i * 7);
    Bytes trailer;
    // A chunk after the data, whose four bytes must never show up as samples.
    trailer.tag("LIST").u32(4).u32(0xDEADBEEF);
    auto path = writeFile("plain.wav", riff({fmtChunk(1, 1, 16000, 16), dataChunk(samples), trailer}));
    WavStreamReader reader;
    ASSERT_TRUE(reader.open(path, nullptr));
    std::vector<int16_t> got, piece(300);
    while (!reader.atEnd()) {
        // Pieces of 300 give 300, 300, 300 and then 100. The last argument bounds how long a read
        // may wait.
        size_t n = reader.read(piece.data(), piece.size(), 1000);
        ASSERT_FALSE(reader.failed()) << reader.error();
        got.insert(got.end(), piece.begin(), piece.begin() + std::ptrdiff_t(n));
        // Stops the loop as soon as the reader returns more samples than the data chunk holds.
        ASSERT_LE(got.size(), samples.size());
    }
    EXPECT_EQ(got, samples);
    ASSERT_TRUE(reader.format());
    EXPECT_EQ(reader.format()->sampleRate, 16000);
}

TEST(WavStreamReader, FollowsAFifoWithoutBlockingBeyondItsTimeout) {
    fs::path fifo = lexaro::test::testDeviceRoot() / "mic.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    WavStreamReader reader;
    // A plain blocking open of a FIFO for reading waits for a writer, so this checks that open
    // returns without one.
    ASSERT_TRUE(reader.open(fifo, nullptr));  // no writer yet: must not hang
    int16_t buf[64];
    // An empty FIFO with no writer yet yields nothing, and it is neither the end of the stream nor
    // a failure.
    EXPECT_EQ(reader.read(buf, 64, 20), 0u);
    EXPECT_FALSE(reader.atEnd());
    EXPECT_FALSE(reader.failed());

    // The streamed length means the end can only come from the writer closing its side.
    auto bytes = riff({fmtChunk(1, 1, 16000, 16), dataChunk({10, 20, 30, 40}, 0x7FFFF000)});
    std::thread writer([&] {
        int fd = ::open(fifo.c_str(), O_WRONLY);
        // The header and the first sample arrive apart from the rest.
        size_t split = bytes.size() - 6;
        ASSERT_EQ(::write(fd, bytes.data(), split), ssize_t(split));
        // The pause lets the reader see a partial stream and have to wait for the rest.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(::write(fd, bytes.data() + split, 6), 6);
        ::close(fd);
    });
    std::vector<int16_t> got;
    // Short reads are repeated, gathering samples until the writer's close ends the stream or the
    // reader fails. waitUntil's default limit bounds the whole loop.
    ASSERT_TRUE(lexaro::test::waitUntil([&] {
        size_t n = reader.read(buf, 64, 10);
        got.insert(got.end(), buf, buf + n);
        return reader.atEnd() || reader.failed();
    }));
    writer.join();
    EXPECT_FALSE(reader.failed()) << reader.error();
    EXPECT_EQ(got, (std::vector<int16_t>{10, 20, 30, 40}));
}

TEST(WavStreamReader, ReportsAStreamThatIsNotSound) {
    auto path = writeFile("text.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', '!', '!', '!'});
    WavStreamReader reader;
    // Opening succeeds on any readable file. The content is only checked by the first read, which
    // then fails and keeps the reason.
    ASSERT_TRUE(reader.open(path, nullptr));
    int16_t buf[8];
    EXPECT_EQ(reader.read(buf, 8, 100), 0u);
    EXPECT_TRUE(reader.failed());
    EXPECT_NE(reader.error().find("not a WAV file"), std::string::npos) << reader.error();

    std::string error;
    // A file that cannot be opened fails at open itself, with its reason in `error`.
    EXPECT_FALSE(reader.open(lexaro::test::testDeviceRoot() / "none.wav", &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

TEST(WavStreamWriter, LeavesNothingBehindWhenAbandoned) {
    fs::path dir = lexaro::test::testDeviceRoot() / "w";
    fs::create_directories(dir);
    std::vector<int16_t> s{1, 2, 3};
    {
        WavStreamWriter writer;
        ASSERT_TRUE(writer.open(dir / "gone.wav", 8000, 1));
        ASSERT_TRUE(writer.write(s.data(), s.size()));
    }
    // A writer destroyed without finish leaves no file at all in the folder, not even a partial
    // one.
    EXPECT_TRUE(filesIn(dir).empty());
    WavStreamWriter writer;
    ASSERT_TRUE(writer.open(dir / "kept.wav", 8000, 1));
    ASSERT_TRUE(writer.write(s.data(), s.size()));
    ASSERT_TRUE(writer.write(s.data(), s.size()));
    // The count adds up over calls: 3 + 3.
    EXPECT_EQ(writer.samplesWritten(), 6u);
    ASSERT_TRUE(writer.finish());
    // After finish, exactly the named file exists, with no side file left behind.
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"kept.wav"});
    auto back = readWav(dir / "kept.wav", nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->samples, (std::vector<int16_t>{1, 2, 3, 1, 2, 3}));
}
