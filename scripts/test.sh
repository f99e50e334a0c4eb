#!/usr/bin/env bash
# Builds everything and runs every test, twice: a normal build (build/) and a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/); then builds the fuzz targets
# with clang (build-fuzz/), replays their seed corpus and fuzzes each for a few seconds
# (scripts/fuzz.sh runs them for longer). Installs the Debian packages the project needs first
# when any is missing (scripts/deps.sh).
#
#   scripts/test.sh            all three builds
#   scripts/test.sh --quick    the normal build only
#   scripts/test.sh --thread   all three, then a ThreadSanitizer build (build-tsan/) and its tests
#
# Each test program moves itself into private System V IPC and PID namespaces before it touches a
# segment (see README), so the tests never see the segments of a main service running on the same
# machine and no signal of theirs reaches a process outside.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

quick=0
thread=0
for arg in "$@"; do
    case "$arg" in
        --quick) quick=1 ;;
        --thread) thread=1 ;;
        -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
        *) echo "unknown option: $arg" >&2; exit 2 ;;
    esac
done

bash scripts/deps.sh

source scripts/jobs.sh
jobs="$(build_jobs)"
# The UI tests spend most of their time waiting on the panel's timers and key clock, so ctest runs
# twice as many tests as there are processors to keep them busy.
test_jobs=$(( $(nproc) * 2 ))

# Each phase says when it starts, and how long into the script, so that a slow phase shows in the log.
phase() { echo "== $* [$(date +%T), ${SECONDS} s in]"; }

# A new build folder is made for Ninja, which schedules the many small targets better than make
# (a whole build in about an eighth less time); one that exists keeps the generator it was made with.
generator() { [ -f "$1/CMakeCache.txt" ] || echo -GNinja; }

run_build() {
    local dir="$1"; shift
    phase "Building in $dir"
    cmake -S . -B "$dir" $(generator "$dir") "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    phase "Testing in $dir"
    ctest --test-dir "$dir" --output-on-failure -j"$test_jobs"
}

# Debugging information as line tables only (-g1): the sanitizers' reports and a debugger's
# backtrace keep their files and lines, and a test program compiles in about a quarter less time
# than with the variables' locations and types as well.
lines_only=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
            -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1)

run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_SANITIZE=OFF "${lines_only[@]}"
if [ "$quick" -eq 0 ]; then
    run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON "${lines_only[@]}"
    run_build build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCORVANE_FUZZ=ON -DCORVANE_BUILD_TESTS=OFF -DCORVANE_QML_CACHE=OFF "${lines_only[@]}"
    if [ "$thread" -eq 1 ]; then
        run_build build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_SANITIZE=thread "${lines_only[@]}"
    fi
fi
phase "Done"
