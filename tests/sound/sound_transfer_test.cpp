// The transfer formats: their sizes, their markers, the 2400 bit/s record
// framing, and that speech survives them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include <codec2/codec2.h>

#include "engine/sound/gsm_codec.h"
#include "engine/sound/ima_adpcm.h"
#include "engine/sound/low_rate_codec.h"
#include "engine/sound/sound_transfer.h"
#include "tests/sound/speech_sample.h"

using namespace lexaro::sound;
using lexaro::test::compareSpeech;
using lexaro::test::standardPhrase8k;

namespace {

const TransferFormat kFormats[] = {TransferFormat::Gsm, TransferFormat::LowRate2400, TransferFormat::LowRate1400};

const char* nameOf(TransferFormat f) {
    switch (f) {
    case TransferFormat::Gsm:
        return "GSM 6.10";
    case TransferFormat::LowRate2400:
        return "2400 bit/s";
    case TransferFormat::LowRate1400:
        return "1400 bit/s";
    }
    return "?";
}

uint32_t firstWord(const std::vector<uint8_t>& v) {
    return v.size() < 4 ? 0 : uint32_t(v[0]) | (uint32_t(v[1]) << 8) | (uint32_t(v[2]) << 16) | (uint32_t(v[3]) << 24);
}

std::vector<int16_t> tone(size_t count, double hz, double amplitude) {
    std::vector<int16_t> s(count);
    for (size_t i = 0; i < count; ++i) s[i] = int16_t(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / 8000));
    return s;
}

// Two phrases and a tone sweep: enough frames whose codec2 bits begin with
// 0xFF for the encoder to have to flag some.
struct VariedSound {
    std::vector<int16_t> samples;
    size_t speechSamples = 0;  // the phrases; the sweep follows
};
const VariedSound& variedSound() {
    static const VariedSound sound = [] {
        VariedSound v;
        v.samples = standardPhrase8k();
        auto more = lexaro::test::spokenPhrase("Eleven, twelve, thirteen. How much does it cost? Thank you very much.", 8000);
        v.samples.insert(v.samples.end(), more.begin(), more.end());
        v.speechSamples = v.samples.size();
        for (double hz = 90; hz < 400; hz += 10) {
            auto t = tone(800, hz, 12000);
            v.samples.insert(v.samples.end(), t.begin(), t.end());
        }
        return v;
    }();
    return sound;
}

}  // namespace

TEST(TransferFormats, KeepTheirSizesPerBufferAndForTails) {
    struct Case {
        TransferFormat format;
        size_t samples;
        size_t bytes;  // marker included
    };
    const Case cases[] = {
        {TransferFormat::Gsm, 7680, 4 + 1560},
        {TransferFormat::Gsm, 2 * 7680 + 640, 4 + 2 * 1560 + 130},
        {TransferFormat::Gsm, 100, 4 + 65},  // a short tail is padded to a block
        {TransferFormat::LowRate2400, 7680, 288},
        {TransferFormat::LowRate2400, 3 * 7680 + 320, 3 * 288 + 12},
        {TransferFormat::LowRate2400, 161, 12},
        {TransferFormat::LowRate1400, 7680, 4 + 168},
        {TransferFormat::LowRate1400, 7680 + 960, 4 + 168 + 21},
        {TransferFormat::LowRate1400, 0, 4},
    };
    const auto& speech = standardPhrase8k();
    ASSERT_GE(speech.size(), 3 * 7680u + 320u);
    for (const auto& c : cases) {
        auto bytes = encodeTransfer(speech.data(), c.samples, c.format);
        EXPECT_EQ(bytes.size(), c.bytes) << nameOf(c.format) << " " << c.samples;
        EXPECT_EQ(detectTransferFormat(bytes.data(), bytes.size()), c.format) << nameOf(c.format);
        size_t frame = c.format == TransferFormat::LowRate2400 ? 160 : 320;
        EXPECT_EQ(decodeTransfer(bytes.data(), bytes.size(), false).size(), (c.samples + frame - 1) / frame * frame)
            << nameOf(c.format) << " " << c.samples;
    }
    EXPECT_EQ(transferBlockBytes(TransferFormat::Gsm), 1560u);
    EXPECT_EQ(transferBlockBytes(TransferFormat::LowRate2400), 288u);
    EXPECT_EQ(transferBlockBytes(TransferFormat::LowRate1400), 168u);
}

TEST(TransferFormats, AreToldApartByTheirFirstWord) {
    auto gsm = encodeTransfer(standardPhrase8k().data(), 640, TransferFormat::Gsm);
    auto low = encodeTransfer(standardPhrase8k().data(), 640, TransferFormat::LowRate1400);
    EXPECT_EQ(firstWord(gsm), 0xFF00FF00u);
    EXPECT_EQ(firstWord(low), 0xFF00FF01u);
    const uint8_t shortData[] = {0x00, 0xFF, 0x00};
    EXPECT_EQ(detectTransferFormat(shortData, 3), TransferFormat::LowRate2400);
    EXPECT_EQ(detectTransferFormat(nullptr, 0), TransferFormat::LowRate2400);
}

TEST(TransferFormats, SpeechSurvivesEveryCodecAndCorruptionIsCaughtByTheMeasure) {
    const auto& speech = standardPhrase8k();
    ASSERT_FALSE(speech.empty());
    std::mt19937 random(7);
    for (TransferFormat format : kFormats) {
        auto bytes = encodeTransfer(speech.data(), speech.size(), format);
        for (bool postFilter : {false, true}) {
            auto decoded = decodeTransfer(bytes.data(), bytes.size(), postFilter);
            auto match = compareSpeech(speech, decoded);
            // Measured: GSM 6.1 dB / 0.985; the low-rate formats 8.9..10 dB / 0.95.
            EXPECT_LT(match.spectralDistanceDb, format == TransferFormat::Gsm ? 7.5 : 11.5)
                << nameOf(format) << " post filter " << postFilter;
            EXPECT_GT(match.envelopeCorrelation, 0.92) << nameOf(format);
            EXPECT_LE(match.lagSamples, 200) << nameOf(format);
        }
        // The same measure on a stream whose payload was replaced by noise
        // (after the marker, so the format is still recognised).
        auto broken = bytes;
        for (size_t i = transferMarkerBytes(format); i < broken.size(); ++i) broken[i] = uint8_t(random());
        auto garbage = compareSpeech(speech, decodeTransfer(broken.data(), broken.size(), false));
        EXPECT_GT(garbage.spectralDistanceDb, 18) << nameOf(format);
        EXPECT_LT(garbage.envelopeCorrelation, 0.5) << nameOf(format);
    }
}

TEST(TransferFormats, GsmKeepsTheWaveformClose) {
    // A waveform codec: a mispacked frame (wrong half-byte sharing in the
    // 65-byte blocks) would wreck this, while the spectra could still pass.
    const auto& speech = standardPhrase8k();
    auto bytes = encodeTransfer(speech.data(), speech.size(), TransferFormat::Gsm);
    auto decoded = decodeTransfer(bytes.data(), bytes.size(), false);
    EXPECT_GT(lexaro::test::segmentalSnrDb(speech, decoded), 6.0);
    std::vector<int16_t> delayed(160, 0);
    delayed.insert(delayed.end(), decoded.begin(), decoded.end());
    EXPECT_LT(lexaro::test::segmentalSnrDb(speech, delayed), 2.0);
}

TEST(LowRate2400, NeverStartsARecordWithTheEscapeByteAndLosesNothingByAvoidingIt) {
    const auto& sound = variedSound().samples;
    const size_t speechSamples = variedSound().speechSamples;
    LowRateEncoder encoder(LowRateMode::Bps2400);
    std::vector<uint8_t> bytes(lowRateEncodedBytes(LowRateMode::Bps2400, sound.size()));
    ASSERT_EQ(encoder.encode(sound.data(), sound.size(), bytes.data(), bytes.size()), bytes.size());
    int flagged = 0;
    for (size_t at = 0; at < bytes.size(); at += 6) {
        ASSERT_NE(bytes[at], 0xFF) << "record at " << at;
        flagged += bytes[at + 5] & 1;
    }
    EXPECT_GT(flagged, 0) << "the fixture no longer exercises the flagged frames";
    // Every frame came back as one frame: none was read as an escape record.
    LowRateDecoder decoder(LowRateMode::Bps2400);
    std::vector<int16_t> out;
    decoder.decode(bytes.data(), bytes.size(), out);
    EXPECT_EQ(out.size(), bytes.size() / 6 * 160);
    // And the speech, flagged frames included, sounds as it should.
    std::vector<int16_t> spoken(sound.begin(), sound.begin() + std::ptrdiff_t(speechSamples));
    EXPECT_LT(compareSpeech(spoken, out).spectralDistanceDb, 11.5);
}

TEST(LowRate2400, AFlaggedFrameIsTheFrameCodec2MadeWithItsFirstByteRestored) {
    const auto& speech = variedSound().samples;
    const size_t frames = speech.size() / 160;
    std::vector<short> input(speech.begin(), speech.begin() + std::ptrdiff_t(frames * 160));
    std::vector<uint8_t> plain(frames * 6);
    CODEC2* raw = codec2_create(CODEC2_MODE_2400);
    for (size_t f = 0; f < frames; ++f) codec2_encode(raw, plain.data() + 6 * f, input.data() + 160 * f);
    codec2_destroy(raw);
    size_t k = 0;
    while (k < frames && plain[6 * k] != 0xFF) ++k;
    ASSERT_LT(k, frames) << "the phrase no longer has a frame starting with 0xFF";

    auto ours = encodeTransfer(speech.data(), frames * 160, TransferFormat::LowRate2400);
    ASSERT_EQ(ours.size(), plain.size());
    EXPECT_EQ(ours[6 * k], 0x7F);
    EXPECT_EQ(ours[6 * k + 5], plain[6 * k + 5] | 1);
    for (size_t i = 0; i < plain.size(); ++i) {
        if (i != 6 * k && i != 6 * k + 5 && plain[i / 6 * 6] != 0xFF) {
            ASSERT_EQ(ours[i], plain[i]) << i;
        }
    }

    // The frame's second half sounds as codec2 decodes the frame it made.
    // Not sample for sample: codec2 draws random phases from one
    // process-wide generator, so two decoders never agree exactly. The
    // first half blends in the previous frame and is left out.
    LowRateDecoder decoder(LowRateMode::Bps2400);
    std::vector<int16_t> mine;
    decoder.decode(ours.data(), 6 * (k + 1), mine);
    CODEC2* reference = codec2_create(CODEC2_MODE_2400);
    codec2_set_lpc_post_filter(reference, 0, 0, 0.2f, 0.5f);
    std::vector<short> theirs((k + 1) * 160);
    for (size_t f = 0; f <= k; ++f) codec2_decode(reference, theirs.data() + 160 * f, plain.data() + 6 * f);
    codec2_destroy(reference);
    ASSERT_EQ(mine.size(), theirs.size());
    double signal = 0, noise = 0;
    for (size_t i = k * 160 + 80; i < (k + 1) * 160; ++i) {
        signal += double(theirs[i]) * theirs[i];
        noise += (double(mine[i]) - theirs[i]) * (double(mine[i]) - theirs[i]);
    }
    // Measured 14 dB; with the flip left in place (first half unvoiced) -1 dB.
    EXPECT_GT(10 * std::log10(signal / noise), 8);
}

TEST(LowRate2400, DecodesEscapeRecordsOfAdpcmFramesAcrossPieceBoundaries) {
    const auto& speech = standardPhrase8k();
    auto voiced = encodeTransfer(speech.data() + 8000, 480, TransferFormat::LowRate2400);  // 3 records
    ASSERT_EQ(voiced.size(), 18u);
    auto sine = tone(480, 440, 9000);
    std::vector<uint8_t> stream(voiced.begin(), voiced.begin() + 12);  // two plain records
    stream.push_back(0xFF);
    stream.push_back(3);  // three ADPCM frames
    AdpcmState state;
    for (int f = 0; f < 3; ++f) {
        uint8_t frame[kAdpcmFrameBytes];
        encodeAdpcmFrame(sine.data() + f * 160, state, frame);
        stream.insert(stream.end(), frame, frame + kAdpcmFrameBytes);
    }
    stream.insert(stream.end(), {0xFF, 0x00});                      // an empty escape record
    stream.insert(stream.end(), voiced.begin() + 12, voiced.end());  // one more plain record
    ASSERT_EQ(stream.size(), 12u + 2 + 240 + 2 + 6);

    // Fed in awkward pieces, as block-by-block playback does.
    for (size_t piece : {size_t(1), size_t(7), size_t(288), stream.size()}) {
        LowRateDecoder decoder(LowRateMode::Bps2400);
        std::vector<int16_t> out;
        for (size_t at = 0; at < stream.size(); at += piece) {
            size_t n = std::min(piece, stream.size() - at);
            size_t before = out.size();
            decoder.decode(stream.data() + at, n, out);
            EXPECT_LE(out.size() - before, decoder.maxSamplesFor(n) + 160);
        }
        ASSERT_EQ(out.size(), 6u * 160) << "piece " << piece;
        EXPECT_TRUE(decoder.atRecordBoundary());
        // The ADPCM frames reproduce the tone after the step size settles.
        double signal = 0, noise = 0;
        for (size_t i = 40; i < 480; ++i) {
            signal += double(sine[i]) * sine[i];
            double d = double(sine[i]) - out[320 + i];
            noise += d * d;
        }
        EXPECT_GT(10 * std::log10(signal / noise), 20) << "piece " << piece;
    }

    // A record cut off by the end of the stream yields only whole frames.
    LowRateDecoder decoder(LowRateMode::Bps2400);
    std::vector<int16_t> out;
    decoder.decode(stream.data(), 12 + 2 + 100, out);
    EXPECT_EQ(out.size(), 3u * 160);
    EXPECT_FALSE(decoder.atRecordBoundary());
}

TEST(TransferDecoder, PlaysBlockByBlockWithAShorterTail) {
    const auto& speech = standardPhrase8k();
    struct Case {
        TransferFormat format;
        size_t samples;
        std::vector<size_t> blocks;
    };
    const Case cases[] = {
        // 1560 + 1560 + 650 bytes: the tail plays as a block of 3200 samples.
        {TransferFormat::Gsm, 2 * 7680 + 3200, {7680, 7680, 3200}},
        {TransferFormat::LowRate2400, 7680 + 480, {7680, 480}},
        {TransferFormat::LowRate1400, 2 * 7680, {7680, 7680}},
    };
    for (const auto& c : cases) {
        auto bytes = encodeTransfer(speech.data(), c.samples, c.format);
        TransferDecoder decoder(bytes.data(), bytes.size(), false);
        EXPECT_EQ(decoder.format(), c.format);
        std::vector<size_t> blocks;
        std::vector<int16_t> block;
        while (!decoder.finished()) {
            decoder.nextBlock(block);
            ASSERT_LE(block.size(), TransferDecoder::kMaxBlockSamples);
            blocks.push_back(block.size());
        }
        EXPECT_EQ(blocks, c.blocks) << nameOf(c.format);
    }
    // GSM bytes that do not fill a last 65-byte block are not played.
    auto bytes = encodeTransfer(speech.data(), 640, TransferFormat::Gsm);
    bytes.resize(bytes.size() - 10);
    EXPECT_EQ(decodeTransfer(bytes.data(), bytes.size(), false).size(), 320u);
}

TEST(TransferDecoder, SurvivesArbitraryBytes) {
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes(random() % 700);
        for (auto& b : bytes) b = uint8_t(random() % 4 == 0 ? 0xFF : random());
        if (round % 3 == 1 && bytes.size() >= 4) bytes[0] = 0x00, bytes[1] = 0xFF, bytes[2] = 0x00, bytes[3] = 0xFF;
        if (round % 3 == 2 && bytes.size() >= 4) bytes[0] = 0x01, bytes[1] = 0xFF, bytes[2] = 0x00, bytes[3] = 0xFF;
        auto samples = decodeTransfer(bytes.data(), bytes.size(), round % 2 == 0);
        // 1400 bit/s is the densest: 7 bytes a frame of 320 samples.
        EXPECT_LE(samples.size(), bytes.size() / 7 * 320 + 320);
    }
}

TEST(GsmConversion, ReportsAMissingDriverAndAMissingOrShortOutput) {
    const auto& speech = standardPhrase8k();
    std::vector<uint8_t> out(1560);
    size_t written = 99;
    EXPECT_EQ(gsmEncode(speech.data(), 7680, out.data(), out.size(), &written, {}), kGsmNoDriver);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(gsmEncode(speech.data(), 7680, nullptr, 0, &written), kGsmOutputTooSmall);
    EXPECT_EQ(gsmEncode(speech.data(), 7680, out.data(), 1559, &written), kGsmOutputTooSmall);
    ASSERT_EQ(gsmEncode(speech.data(), 7680, out.data(), out.size(), &written), kGsmOk);
    EXPECT_EQ(written, 1560u);

    std::vector<int16_t> samples(7680);
    EXPECT_EQ(gsmDecode(out.data(), out.size(), samples.data(), samples.size(), &written, {}), kGsmNoDriver);
    EXPECT_EQ(gsmDecode(out.data(), out.size(), nullptr, 0, &written), kGsmOutputTooSmall);
    EXPECT_EQ(gsmDecode(out.data(), out.size(), samples.data(), 7679, &written), kGsmOutputTooSmall);
    ASSERT_EQ(gsmDecode(out.data(), out.size(), samples.data(), samples.size(), &written), kGsmOk);
    EXPECT_EQ(written, 7680u);

    // Without the driver a GSM transfer is simply no sound.
    TransferEncoder encoder(TransferFormat::Gsm);
    EXPECT_TRUE(encoder.ready());
}
