#!/usr/bin/env bash
# Runs the fuzz targets for longer than the test command does (docs/fuzzing.md).
#
#   scripts/fuzz.sh              every target for 300 seconds each
#   scripts/fuzz.sh 1800         every target for 1800 seconds each
#   scripts/fuzz.sh 600 texts    one target only (tests/fuzz/fuzz_<name>.cpp names them)
#
# Builds build-fuzz/ with Debian's clang first (installing the packages when missing). New inputs
# go to build-fuzz/fuzz/<target>/corpus, findings to build-fuzz/fuzz/<target>/findings; the run
# ends with a non-zero status when a target found something.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${1:-300}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    # Every target there is: tests/fuzz/fuzz_<name>.cpp makes corvane-fuzz-<name>.
    for source in tests/fuzz/fuzz_*.cpp; do
        name="${source##*/fuzz_}"
        targets+=("${name%.cpp}")
    done
fi

bash scripts/deps.sh
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_FUZZ=ON -DCORVANE_BUILD_TESTS=OFF \
    -DCORVANE_QML_CACHE=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target $(printf 'corvane-fuzz-%s ' "${targets[@]}")

export ASAN_OPTIONS="abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for t in "${targets[@]}"; do
    work="build-fuzz/fuzz/$t"
    mkdir -p "$work/corpus" "$work/findings"
    echo "== corvane-fuzz-$t for $seconds s"
    if ! "build-fuzz/bin/corvane-fuzz-$t" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 \
            -artifact_prefix="$work/findings/" "$work/corpus" "tests/fuzz/corpus/$t"; then
        echo "corvane-fuzz-$t found something: see $work/findings/" >&2
        status=1
    fi
done
exit "$status"
