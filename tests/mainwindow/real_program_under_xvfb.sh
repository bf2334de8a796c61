#!/usr/bin/env bash
# Starts a private X server with a small screen (1024 x 600, a netbook's) and runs the
# end-to-end test against the real fennick in it.
set -euo pipefail
test_binary="$1"
fennick="$2"

work="$(mktemp -d)"
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

# -displayfd picks a free display number and writes it once the server is ready.
# -noreset: by default the server starts afresh whenever its last client leaves, and
# refuses whoever connects meanwhile; a test whose own process has no window leaves it
# without clients between one program and the next.
exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1024x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

export DISPLAY=":$(head -n1 "$work/display")"
# What the program remembers stays in this run, never in the user's settings.
export XDG_CONFIG_HOME="$work/config"
FENNICK_PROGRAM="$fennick" QT_QPA_PLATFORM=xcb "$test_binary"
