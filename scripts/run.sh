#!/usr/bin/env bash
# Runs the panel on a desktop, in a window, against the receiver simulator.
#
#   scripts/run.sh [panel arguments]
#
# Installs missing Debian packages (scripts/deps.sh), builds the panel and the simulator when
# needed, starts `receiver-sim run --seed 1` unless a main service (or a simulator) already
# publishes the segments, and opens the panel. Closing the panel stops the simulator it started.
# Keys: arrows, Esc, Return or Enter, and P for the power key (docs/ui.md).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/deps.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<'MSG'
run.sh: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the panel
cannot open its window. To see every page without a display, render them to PNG files:

    cmake -S . -B build && cmake --build build -j4 --target corvane-screenshots
    build/bin/corvane-screenshots --out screenshots

MSG
    exit 1
fi

if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j4 --target corvane receiver-sim

# Attachments to the GNSS information segment (key 2000): a live main service or simulator holds it.
attached() {
    awk '$1 == 2000 { n = $7 } END { print n + 0 }' /proc/sysvipc/shm 2>/dev/null || echo 0
}

sim_pid=
panel_pid=
stop() {
    local pid
    for pid in "$panel_pid" "$sim_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill -TERM "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
}
trap stop EXIT
trap 'exit 130' INT TERM

if [ "$(attached)" -gt 0 ]; then
    echo "run.sh: a main service already publishes the segments; using it."
else
    build/bin/receiver-sim run --seed 1 &
    sim_pid=$!
    for _ in $(seq 50); do
        [ "$(attached)" -gt 0 ] && break
        kill -0 "$sim_pid" 2>/dev/null || { echo "run.sh: the simulator did not start" >&2; exit 1; }
        sleep 0.1
    done
fi

# In the background, so that Ctrl-C or a TERM to this script ends the panel and the simulator at once.
build/bin/corvane "$@" &
panel_pid=$!
status=0
wait "$panel_pid" || status=$?
panel_pid=
exit "$status"
