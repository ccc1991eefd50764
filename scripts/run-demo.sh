#!/usr/bin/env bash
# Runs the demo: in a window when there is a display, otherwise offscreen for a few
# seconds with its log on standard output and a screenshot of the window.
set -euo pipefail
build="${1:-build}"
demo="$build/meterdeck-demo"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$demo" --log
fi

# Qt warns when XDG_RUNTIME_DIR is unset: give it a private (0700) folder for this run.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

shot="$(cd "$build" && pwd)/meterdeck-demo.png"
echo "No display found: running the demo offscreen for 4 seconds."
QT_QPA_PLATFORM=offscreen "$demo" --log --quit-after 4 --touch-every 2.5 --screenshot "$shot"
echo "Screenshot of the window: $shot"
