#!/usr/bin/env bash
# Screenshots of the main program on the handheld's screen forms, each on a
# virtual X screen with a fresh device set up as the installer leaves it.
#   scripts/screenshots.sh [OUT_DIR] [FORM...]     (default: build/screenshots, 240x320 480x640)
# Needs a build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
shift || true
forms=("$@")
[[ ${#forms[@]} -gt 0 ]] || forms=(240x320 480x640)
bin=$PWD/build/bin
mkdir -p "$out"

# Programs of one device: their pids are in its window directory.
stop_device() {
    local home=$1 pid
    for f in "$home"/run/windows/*; do
        [[ -f $f ]] || continue
        pid=$(awk '$1 == "pid" { print $2 }' "$f")
        [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
    done
}

for form in "${forms[@]}"; do
    home=$(mktemp -d /tmp/lexaro-shot-XXXXXX)
    export LEXARO_HOME=$home
    # Qt's private runtime folder, which a shell without a login session lacks.
    mkdir -m 700 "$home/xdg-runtime"
    export XDG_RUNTIME_DIR=$home/xdg-runtime
    "$bin/devicesetup" >/dev/null
    display=":$((60 + RANDOM % 30))"
    Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    DISPLAY=$display LEXARO_SCREEN=$form LEXARO_MSGBOX_LOG=$home/boxes.log "$bin/LX" >/dev/null 2>&1 &
    lx=$!
    geometry=""
    for _ in $(seq 100); do
        geometry=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null |
                   awk '/"Lexaro \xe2\x80\x94/ { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { print $i; exit } }')
        [[ -n $geometry ]] && break
        sleep 0.1
    done
    sleep 2  # let the engine register and the first paints settle
    if [[ -z $geometry ]]; then
        echo "$form: the main program's window did not appear" >&2
    else
        read -r w h x y < <(echo "$geometry" | sed -E 's/^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2 \3 \4/')
        DISPLAY=$display "$bin/screenshot" "$out/main-window-$form.png" "$x" "$y" "$w" "$h"
        echo "$out/main-window-$form.png"
    fi
    [[ -s $home/boxes.log ]] && { echo "$form: message boxes shown:" >&2; cat "$home/boxes.log" >&2; }
    kill "$lx" 2>/dev/null || true
    stop_device "$home"
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$home"
done
