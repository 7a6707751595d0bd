/*
 * Adapts CRecSnd to the engine's sound port: push-to-talk and listening pass straight through,
 * while client recordings and playbacks run one poll at a time. A recording compresses each filled
 * 8000 Hz client buffer into the shared area after kDataOffset, and finishRecording stores the
 * running byte count in the area's mode word. A playback decodes the area in place, one block per
 * free output buffer. Each starts with a start call, then needs repeated continue calls with the
 * key state until it reports its result through the context's owner.
 */
#include "engine/sound/rec_snd_port.h"

#include <algorithm>

#include "enginelink/hypo_protocol.h"

namespace lexaro::sound {

using namespace lexaro::enginelink;
using engine::CapturedSpeech;
using engine::EngineContext;

namespace {

TransferFormat formatOf(uint32_t recordCommand) {
    switch (recordCommand) {
    case HYPO_RECORD_GSM:
        return TransferFormat::Gsm;
    case HYPO_RECORD_LOW:
        return TransferFormat::LowRate1400;
    default:
        return TransferFormat::LowRate2400;
    }
}

// Room for sound from byte 8: what the client allows, within the area.
size_t soundCapacity(const HypoArea& area, uint32_t declared) {
    size_t room = area.size() > kDataOffset ? area.size() - kDataOffset : 0;
    return std::min({size_t(declared), size_t(kMaxSoundBytes), room});
}

}  // namespace

RecSndPort::RecSndPort(std::unique_ptr<SoundDevice> device, OpenRetry retry)
    : device_(std::move(device)), rec_(*device_, std::move(retry)) {
    block_.reserve(TransferDecoder::kMaxBlockSamples);
}

RecSndPort::~RecSndPort() = default;

// ----- push-to-talk

int RecSndPort::startPushToTalk() { return rec_.StartPtt(); }

bool RecSndPort::pushToTalkBufferFull() { return rec_.PttBufferFull(); }

CapturedSpeech RecSndPort::stopPushToTalk() {
    rec_.StopPtt();
    return {rec_.pttSamples(), rec_.pttSampleCount()};
}

// ----- client recording

void RecSndPort::startClientRecording(uint32_t command, EngineContext& ctx) {
    recording_ = Recording{};
    recording_.command = command;
    recording_.format = formatOf(command);
    // The client's capacity arrives in the area's mode word; finishRecording later replaces it
    // with the bytes written.
    recording_.capacity = soundCapacity(ctx.area, ctx.area.mode());
    recording_.encoder = std::make_unique<TransferEncoder>(recording_.format);
    const size_t marker = transferMarkerBytes(recording_.format);
    // A marker that does not fit is left out, and written stays 0.
    if (marker <= recording_.capacity) {
        writeTransferMarker(recording_.format, ctx.area.data() + kDataOffset);
        recording_.markerBytes = recording_.written = marker;
    }
    // Without its codec or its microphone the recording simply stays
    // empty: releasing the key then reports HYPO_NONE.
    recording_.capturing = recording_.encoder->ready() && rec_.StartClientRecording(true) == kWaveOk;
}

void RecSndPort::compress(const int16_t* samples, size_t count, EngineContext& ctx) {
    const size_t room = recording_.capacity - recording_.written;
    // Only whole frames that fit: the last piece may meet the capacity.
    while (count > 0 && transferEncodedBytes(recording_.format, count) > room) count -= std::min<size_t>(count, 320);
    recording_.written +=
        recording_.encoder->encode(samples, count, ctx.area.data() + kDataOffset + recording_.written, room);
}

void RecSndPort::finishRecording(uint32_t result, EngineContext& ctx) {
    engine::EngineState& s = ctx.state;
    rec_.StopClientRecording();
    recording_.capturing = false;
    if (result != HYPO_NONE) ctx.area.setMode(uint32_t(recording_.written));
    ctx.owner.result(result);
    ctx.owner.micState(false);
    s.micStatePending = true;
    s.clientRecordIdle = true;
    // A recording that ended on its own has the microphone off as well.
    s.micActive = false;
}

void RecSndPort::continueClientRecording(bool keyDown, EngineContext& ctx) {
    engine::EngineState& s = ctx.state;
    if (keyDown && s.micStatePending) {
        ctx.owner.micState(true);
        s.micStatePending = false;
    }
    const size_t blockBytes = transferBlockBytes(recording_.format);
    if (recording_.capturing && rec_.ClientBufferFull()) {
        // False once a key release has stopped the capture; the buffer then holds only the final
        // partial piece.
        const bool stillRecording = rec_.clientRecording();
        // Ends with HYPO_RECORD_FULL, dropping this buffer, when a full buffer's compressed bytes
        // would reach the capacity: for GSM, 3000 bytes left keeps going, 1500 left stops.
        if (stillRecording && blockBytes + recording_.written >= recording_.capacity) {
            finishRecording(HYPO_RECORD_FULL, ctx);
            return;
        }
        compress(rec_.clientBuffer(), stillRecording ? CRecSnd::kClientBufferSamples : rec_.clientPartialSamples(),
                 ctx);
        // With the microphone already off, as after the key release below, this was the last
        // buffer, so the recording ends with its own command as the result.
        if (!s.micActive) {
            ctx.owner.status(u"RiRuz: Recorded");
            finishRecording(recording_.command, ctx);
            return;
        }
        rec_.StartClientRecording(false);
    }
    if (!keyDown && s.micActive) {
        // Less than one full buffer's compressed bytes, marker not counted, is too short to keep:
        // for GSM, under 1560 bytes.
        if (recording_.written - recording_.markerBytes < blockBytes) {
            ctx.owner.status(u"RiRuz: <Short Hold>");
            finishRecording(HYPO_NONE, ctx);
            return;
        }
        // Stopping here instead of finishing lets a later call compress the partial buffer once
        // the device reports it filled.
        rec_.StopClientRecording();
        s.micActive = false;
    }
}

// ----- playback

void RecSndPort::startPlayback(uint32_t command, EngineContext& ctx) {
    // Only ever set here, so one HYPO_PLAY_ALT turns the post-filter on for every later playback.
    if (command == HYPO_PLAY_ALT) postFilter_ = true;
    playback_ = Playback{};
    playback_.command = command;
    size_t size = soundCapacity(ctx.area, ctx.area.mode());
    playback_.decoder = std::make_unique<TransferDecoder>(ctx.area.data() + kDataOffset, size, postFilter_);
}

void RecSndPort::finishPlayback(EngineContext& ctx) {
    rec_.StopPlayback();
    playback_.decoder.reset();
    ctx.state.playbackIdle = true;
    ctx.owner.result(playback_.command);
}

void RecSndPort::continuePlayback(bool keyDown, EngineContext& ctx) {
    if (!playback_.decoder || keyDown) {
        finishPlayback(ctx);
        return;
    }
    TransferDecoder& decoder = *playback_.decoder;
    // The first block goes out at once because PlayBlock opens the device on that call; later
    // blocks wait for the current output buffer to be free.
    if (!decoder.finished() && (!playback_.opened || rec_.playbackBufferFree())) {
        decoder.nextBlock(block_);
        if (rec_.PlayBlock(block_.data(), block_.size(), !playback_.opened) != kWaveOk) {
            // No loudspeaker: the sound is simply not heard.
            finishPlayback(ctx);
            return;
        }
        playback_.opened = true;
    }
    // With nothing opened, as for an empty transfer, playback ends at once; otherwise it waits
    // until both buffers have played out.
    if (decoder.finished() && (!playback_.opened || rec_.PlaybackDone())) finishPlayback(ctx);
}

// ----- listening

int RecSndPort::startListening(platform::Hwnd window) {
    // Read again on every call, so a change to the engine's HoldMode reaches the end-pointer by
    // the next block.
    rec_.holdMode = hold();
    return rec_.StartListening(window);
}

void RecSndPort::stopListening() { rec_.StopListening(); }

bool RecSndPort::listening() const { return rec_.listening(); }

engine::ListeningOutcome RecSndPort::onListeningBlock(uint32_t wParam, uint32_t lParam, bool keyDown) {
    rec_.holdMode = hold();
    return rec_.OnBlock(wParam, lParam, keyDown);
}

CapturedSpeech RecSndPort::completedUtterance() { return {rec_.utterance(), rec_.utteranceSamples()}; }

}  // namespace lexaro::sound
