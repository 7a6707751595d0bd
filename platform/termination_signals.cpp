/*
 * Turns SIGINT, SIGTERM and SIGHUP into a callback: once blocked in every thread, they are only
 * collected by a detached watcher thread through sigwait, which runs the handler on the first
 * signal and exits on the next.
 */
#include "platform/termination_signals.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <thread>

namespace lexaro::platform {

namespace {

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

void blockTerminationSignals() {
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watchTerminationSignals(std::function<void()> onSignal) {
    std::thread([onSignal = std::move(onSignal)] {
        const sigset_t set = terminationSignals();
        int signal = 0;
        if (sigwait(&set, &signal) != 0) return;
        onSignal();
        // The second wait only starts once onSignal has returned.
        if (sigwait(&set, &signal) != 0) return;
        // 128 plus the signal number is the exit status a shell reports for a death by that
        // signal.
        std::_Exit(128 + signal);
    }).detach();
}

}  // namespace lexaro::platform
