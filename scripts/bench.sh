#!/usr/bin/env bash
# The panel's benchmark: builds the panel, the receiver simulator, the two floors and the frame
# probe (RelWithDebInfo, in build-bench/ unless BUILD_DIR says otherwise), then measures start-up,
# idle cost, ring moves and memory against the floors in one run, inside private PID and IPC
# namespaces, and prints the table. Arguments go to bench/run_bench.py (--runs, --idle-ms, --log).
# A benchmark, not a test: it prints figures and fails only when a program cannot be measured.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"

"$root/scripts/deps.sh"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_SANITIZE=OFF -DCORVANE_BUILD_BENCH=ON
else
    # A build folder made before (or by another command) gets the floors and the probe too.
    cmake "$build" -DCORVANE_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" -j"${JOBS:-4}" --target bench-programs

if [ "$(id -u)" -eq 0 ]; then
    userns=()
else
    userns=(--user --map-root-user)
fi
exec unshare "${userns[@]}" --pid --ipc --mount --fork --mount-proc \
    env CORVANE_BENCH_NAMESPACES=1 /usr/bin/python3 "$root/bench/run_bench.py" --build "$build" "$@"
