#pragma once
// Ending a program by a signal (Ctrl-C in its terminal, SIGTERM from a
// script or the system, a closed terminal) the way closing its window does,
// so that it tidies up: the engine gives the push-to-talk key back to the
// shell, the main program unregisters and keeps its settings.
//
//   int main(...) {
//       platform::blockTerminationSignals();  // first, before any thread starts
//       ...
//       platform::watchTerminationSignals([w] { platform::postMessage(w, WM_CLOSE, 0, 0); });

#include <functional>

namespace lexaro::platform {

// Keeps SIGINT, SIGTERM and SIGHUP from ending the program at once. Threads
// started afterwards inherit this, so call it before any of them.
void blockTerminationSignals();

// Runs `onSignal` on a thread of its own when the first of those signals
// arrives; a second one ends the program at once (a tidy-up that hangs
// must not make it unkillable from the terminal).
void watchTerminationSignals(std::function<void()> onSignal);

}  // namespace lexaro::platform
