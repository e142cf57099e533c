#!/usr/bin/env bash
# Opens the program under a virtual X server and saves a PNG of its window.
#   scripts/screenshot.sh [OUTPUT.png]        default docs/screenshot.png
# QT_SCALE_FACTOR from the environment scales the window (QT_SCALE_FACTOR=2 for a high-DPI shot).
# SCREENSHOT_SIZE (default 560x760) is the window's size before scaling, tall enough to show the
# whole sample text.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${SCREENSHOT_DISPLAY_READY:-}" ]; then
    out=$(realpath -m "${1:-docs/screenshot.png}")
    scripts/install-deps.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --target quantum-encryption
    mkdir -p "$(dirname "$out")"
    SCREENSHOT_DISPLAY_READY=1 xvfb-run --auto-servernum \
        --server-args="-screen 0 3000x2400x24" "$0" "$out"
    echo "saved $out"
    exit 0
fi

# From here on, inside the virtual X server.
out=$1
build/src/app/quantum-encryption -geometry "${SCREENSHOT_SIZE:-560x760}+0+0" &
program=$!
trap 'kill "$program" 2>/dev/null || true' EXIT

# The main window: the mapped top-level window of the program's class.
main_window()
{
    local w
    for w in $(xwininfo -root -children |
        awk '/\("quantum-encryption" "quantum-encryption"\)/ {print $1}'); do
        if xwininfo -id "$w" | grep -q IsViewable; then
            echo "$w"
            return
        fi
    done
}

id=""
for _ in $(seq 300); do
    id=$(main_window)
    [ -n "$id" ] && break
    kill -0 "$program" 2>/dev/null || { echo "the program ended early" >&2; exit 1; }
    sleep 0.1
done
[ -n "$id" ] || { echo "the window did not open within 30 s" >&2; exit 1; }
sleep 1 # let the first paint finish
import -window "$id" "$out"
