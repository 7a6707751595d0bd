// Costs of the platform calls the engine makes on every 100 ms poll.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <thread>

#include "platform/registry.h"
#include "platform/window_system.h"

using namespace lexaro::platform;

namespace {

// Points LEXARO_HOME at a fresh temporary folder, once per process, so the registry the benchmarks
// write to starts empty.
void useTemporaryDevice() {
    static bool done = false;
    if (done) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "lexaro-bench-XXXXXX").string();
    setenv("LEXARO_HOME", mkdtemp(pattern.data()), 1);
    done = true;
}

void BM_RegistryReadString(benchmark::State& state) {
    useTemporaryDevice();
    // The value is written once before timing, so the loop measures only the read.
    auto key = RegKey::create(Hive::LocalMachine, R"(SOFTWARE\Talvenor\Lexaro)");
    key->setString("LangSrc", u"/opt/lexaro/English.ld");
    for (auto _ : state) benchmark::DoNotOptimize(key->getString("LangSrc"));
}
BENCHMARK(BM_RegistryReadString);

void BM_SendToAnotherThread(benchmark::State& state) {
    useTemporaryDevice();
    std::atomic<Hwnd> target{0};
    // The window is created on its own thread with a message loop, so each sendMessage in the
    // timed loop crosses threads and waits for that loop to answer.
    std::thread owner([&] {
        target = createWindow([](Hwnd, uint32_t msg, uint32_t w, uint32_t) -> int32_t {
            // WM_CLOSE makes getMessage end the loop through postQuitMessage, letting join return.
            if (msg == WM_CLOSE) postQuitMessage(0);
            return static_cast<int32_t>(w);
        });
        Msg m;
        while (getMessage(m)) dispatchMessage(m);
    });
    while (!target) std::this_thread::yield();
    for (auto _ : state) benchmark::DoNotOptimize(sendMessage(target, WM_USER, 1, 0));
    postMessage(target, WM_CLOSE, 0, 0);
    owner.join();
}
BENCHMARK(BM_SendToAnotherThread);

void BM_IsWindowOfAnotherThread(benchmark::State& state) {
    useTemporaryDevice();
    Hwnd h = createWindow([](Hwnd, uint32_t, uint32_t, uint32_t) { return 0; }, u"Speech Recognition System");
    // The window was created on this thread; findWindow looks it up by its title on each
    // iteration.
    for (auto _ : state) benchmark::DoNotOptimize(findWindow(u"Speech Recognition System"));
    destroyWindow(h);
}
BENCHMARK(BM_IsWindowOfAnotherThread);

}  // namespace

BENCHMARK_MAIN();
