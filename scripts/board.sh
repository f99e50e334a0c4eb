#!/usr/bin/env bash
# The board build: the panel cross-built for the receiver's ARMv7 hard-float board, staged for
# copying, and its tests run on this machine under qemu-user.
#
#   scripts/board.sh build    install what is missing, build build-board/, stage the panel
#   scripts/board.sh test     the same, then run every test of build-board/ under qemu-user
#
# Installs the Debian packages it needs when any is missing (scripts/deps.sh: the project's lists,
# then scripts/packages/board/armhf.txt, after adding the armhf architecture to dpkg), as root or
# through sudo. The build is a Release build with CORVANE_BOARD=ON, made with
# cmake/toolchains/armhf-linux-gnueabihf.cmake. `cmake --install` then stages what goes onto the
# board, laid out as on the board's root file system, in build-board/stage/:
#   usr/bin/corvane                                  the panel (resources and compiled QML inside)
#   usr/share/corvane/camera-test-1280x720.nv12      the camera view's test frame
# JOBS=N limits the parallel build and test jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

dir=build-board
stage="$dir/stage"
jobs="${JOBS:-$(nproc)}"

usage() { sed -n '2,16p' "$0"; }

case "${1:-}" in
    build|test) command="$1" ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
esac

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "board.sh: needs root or sudo for: $*" >&2
        exit 1
    fi
}

# The host's compiler and tools (and what the tests need), then the cross compiler, qemu-user and
# the armhf Qt packages.
bash scripts/deps.sh
if ! dpkg --print-foreign-architectures | grep -qx armhf; then
    echo "== Adding the armhf architecture to dpkg"
    as_root dpkg --add-architecture armhf
fi
bash scripts/deps.sh scripts/packages/board/armhf.txt

echo "== Building in $dir"
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armhf-linux-gnueabihf.cmake \
    -DCORVANE_BOARD=ON -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli >/dev/null
cmake --build "$dir" -j"$jobs"

echo "== Staging in $stage"
rm -rf "$stage"
DESTDIR="$PWD/$stage" cmake --install "$dir" --prefix /usr --strip >/dev/null
(cd "$stage" && find . -type f | sed 's|^\./|    |')
if command -v file >/dev/null 2>&1; then
    echo "    usr/bin/corvane: $(file -b "$stage/usr/bin/corvane" | cut -d, -f1-3)"
fi

if [ "$command" = test ]; then
    echo "== Testing in $dir under qemu-user"
    status=0
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" || status=$?
    # ctest shows no output of a skipped test; say why they skipped.
    grep -ho 'SKIP   : .*under emulation.*' "$dir/Testing/Temporary/LastTest.log" 2>/dev/null | sort -u || true
    exit "$status"
fi
