#!/usr/bin/env bash
# Installs what is missing, builds, sets the emulated device up on its first
# start, starts the stand-in services and then the programs (through the
# launcher, as the handheld's start menu would). Stops the services when the
# main program ends.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh

bin=$PWD/build/bin
"$bin/devicesetup"

# The services the online pages talk to run on this machine.
pids=()
if [[ -x scripts/start-services.sh ]]; then
    mapfile -t pids < <(scripts/start-services.sh)
fi
# Qt keeps private files in the session's runtime folder; a shell without a
# login session (ssh as root, a container) has none.
runtime=""
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    runtime=$(mktemp -d /tmp/lexaro-runtime-XXXXXX)
    export XDG_RUNTIME_DIR=$runtime
fi
cleanup() {
    # Interrupted: the programs go before their screen and services, and the
    # engine, left without a client, ends by itself and gives its key back.
    pkill -TERM -f "^$bin/LX" 2>/dev/null
    for _ in $(seq 30); do pgrep -f "^$bin/voxeng" >/dev/null || break; sleep 0.1; done
    [[ ${#pids[@]} -gt 0 ]] && kill "${pids[@]}" 2>/dev/null
    [[ -n $runtime ]] && rm -rf "$runtime"
    true
}
trap cleanup EXIT

# Without a desktop the programs still run, on a virtual screen.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "No display found: running on a virtual X screen (:99)."
    # In a session of its own: Ctrl-C reaches the programs, which close in
    # order, while their screen stays until cleanup takes it down.
    setsid Xvfb :99 -screen 0 1280x1024x24 >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=:99
    sleep 1
fi

"$bin/Kickoff"
# The launcher returns at once; stay until the main program has ended.
sleep 1
while pgrep -f "^$bin/LX" >/dev/null; do sleep 1; done
