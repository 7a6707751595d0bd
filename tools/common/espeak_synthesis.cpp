#include "tools/common/espeak_synthesis.h"

#include <espeak-ng/speak_lib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace lexaro::toolcommon {

namespace {

std::mutex& engineMutex() {
    static std::mutex m;
    return m;
}

// Where the callback appends while one synthesis runs (under the mutex).
std::vector<int16_t>* gCollect = nullptr;

int collectSamples(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0 && gCollect) gCollect->insert(gCollect->end(), wav, wav + count);
    return 0;
}

int initialisedRate() {
    static int rate = [] {
        int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r > 0) espeak_SetSynthCallback(collectSamples);
        return r;
    }();
    return rate;
}

// Voices go by file name ("de", "en-us") or by language ("fr-fr", which
// names no file); a variant is appended to the voice's own name.
bool selectVoice(const std::string& voice, const std::string& variant) {
    std::string named = variant.empty() ? voice : voice + "+" + variant;
    if (espeak_SetVoiceByName(named.c_str()) == EE_OK) return true;
    espeak_VOICE wanted{};
    wanted.languages = voice.c_str();
    if (espeak_SetVoiceByProperties(&wanted) != EE_OK) return false;
    if (variant.empty()) return true;
    espeak_VOICE* chosen = espeak_GetCurrentVoice();
    if (!chosen || !chosen->name) return false;
    named = std::string(chosen->name) + "+" + variant;
    return espeak_SetVoiceByName(named.c_str()) == EE_OK;
}

bool synthesizeHere(const std::string& text, std::vector<int16_t>& samples) {
    gCollect = &samples;
    espeak_ERROR result =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    if (result == EE_OK) result = espeak_Synchronize();
    gCollect = nullptr;
    return result == EE_OK;
}

bool writeAll(int fd, const void* data, size_t size) {
    auto p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, size_t size) {
    auto p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// eSpeak NG carries its waveform generator's state from one text to the
// next, so the same text comes out a little different each time. A child
// process synthesises from the state the engine had before any text and
// hands the samples back through a pipe.
bool synthesizeIsolated(const std::string& text, std::vector<int16_t>& samples) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        std::vector<int16_t> out;
        bool ok = synthesizeHere(text, out);
        uint64_t count = ok ? out.size() : UINT64_MAX;
        ok = writeAll(fds[1], &count, sizeof count) && (out.empty() || writeAll(fds[1], out.data(), out.size() * 2));
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    uint64_t count = 0;
    bool ok = readAll(fds[0], &count, sizeof count) && count != UINT64_MAX && count < (uint64_t{1} << 31);
    if (ok) {
        samples.resize(static_cast<size_t>(count));
        ok = samples.empty() || readAll(fds[0], samples.data(), samples.size() * 2);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::optional<SpeechAudio> synthesizeWithEspeak(std::string_view text, const EspeakOptions& options,
                                                std::string* error) {
    std::lock_guard lock(engineMutex());
    int rate = initialisedRate();
    if (rate <= 0) {
        setError(error, "eSpeak NG cannot be initialised (is espeak-ng-data installed?)");
        return std::nullopt;
    }
    // Settings are passed on only when they change: setting them again and
    // again drifts the engine's state until some texts come out silent.
    static std::string currentVoice;
    static int currentRate = -1, currentPitch = -1, currentRange = -1;
    std::string voice = options.voice;
    if (!options.variant.empty()) voice += "+" + options.variant;
    if (voice != currentVoice) {
        currentVoice.clear();
        if (!selectVoice(options.voice, options.variant)) {
            setError(error, "eSpeak NG has no voice \"" + voice + "\"");
            return std::nullopt;
        }
        currentVoice = voice;
        currentRate = currentPitch = currentRange = -1;  // a new voice starts from its own
    }
    if (options.wordsPerMinute != currentRate) espeak_SetParameter(espeakRATE, currentRate = options.wordsPerMinute, 0);
    if (options.pitch != currentPitch) espeak_SetParameter(espeakPITCH, currentPitch = options.pitch, 0);
    if (options.pitchRange != currentRange) espeak_SetParameter(espeakRANGE, currentRange = options.pitchRange, 0);

    SpeechAudio audio;
    audio.sampleRate = rate;
    std::string input(text);
    bool ok = options.isolated ? synthesizeIsolated(input, audio.samples) : synthesizeHere(input, audio.samples);
    if (!ok) {
        setError(error, "eSpeak NG failed to synthesise the text");
        return std::nullopt;
    }
    return audio;
}

}  // namespace lexaro::toolcommon
