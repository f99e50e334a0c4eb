#!/usr/bin/env bash
# The board build: the panel cross-built for the receiver's ARMv7 hard-float board, staged for
# copying, and its tests run on this machine under qemu-user.
#
#   scripts/board.sh build    install what is missing, build build-board/, stage the panel
#   scripts/board.sh test     the same, then run every test of build-board/ under qemu-user
#   scripts/board.sh package  the same as build, then the Debian packages corvane and corvane-tools
#                             (armhf) in build-board/, read back and checked, lintian run on them
#   scripts/board.sh install-test
#                             the same as package, then both packages installed with what they
#                             depend on into an armhf Debian 12 root (build-board/install-root/,
#                             made with mmdebstrap from the package registry), and the installed
#                             panel started under qemu against the installed simulator
#   scripts/board.sh vm-test  the same as package, then both packages installed into an emulated
#                             board (qemu-system-arm, machine virt, Debian 12 armhf with systemd)
#                             that boots them, and the panel checked there: the service, its
#                             screen, its keys, its restarts (docs/board.md; needs root)
#
# Installs the Debian packages it needs when any is missing (scripts/deps.sh: the project's lists,
# then scripts/packages/board/armhf.txt, after adding the armhf architecture to dpkg), as root or
# through sudo. The build is a Release build with CORVANE_BOARD=ON, made with
# cmake/toolchains/armhf-linux-gnueabihf.cmake. `cmake --install` then stages what goes onto the
# board, laid out as on the board's root file system, in build-board/stage/:
#   usr/bin/corvane                                  the panel (resources and compiled QML inside)
#   usr/share/corvane/camera-test-1280x720.nv12      the camera view's test frame
#   lib/systemd/system/corvane.service, etc/default/corvane   its service unit and settings
#   usr/bin/receiver-sim                             capture, replay, check and layout
#   lib/systemd/system/receiver-sim.service          the simulator as a service (disabled)
# and the manual pages and package documents (docs/board.md).
# JOBS=N sets the parallel build jobs (default: two more than the processors, within the memory;
# scripts/jobs.sh); the tests run twice N at once (twice the processors by default), since most of
# their time is spent waiting on the panel's timers.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

dir=build-board
stage="$dir/stage"
source scripts/jobs.sh
jobs="${JOBS:-$(build_jobs)}"
test_jobs=$(( ${JOBS:-$(nproc)} * 2 ))

usage() { sed -n '2,32p' "$0"; }
# Each phase says when it starts, and how long into the script.
phase() { echo "== $* [$(date +%T), ${SECONDS} s in]"; }

case "${1:-}" in
    build|test|package|install-test|vm-test) command="$1" ;;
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
bash scripts/deps.sh scripts/packages/board/armhf.txt scripts/packages/board/qml-runtime.txt
case "$command" in package|install-test) bash scripts/deps.sh scripts/packages/board/delivery.txt ;; esac
if [ "$command" = vm-test ]; then
    [ "$(id -u)" -eq 0 ] || { echo "board.sh: vm-test needs root (user namespaces with every id mapped)" >&2; exit 1; }
    bash scripts/deps.sh scripts/packages/board/delivery.txt scripts/packages/board/vm.txt
fi

phase "Building in $dir"
# A new build folder is made for Ninja (as in scripts/test.sh); one that exists keeps its generator.
generator=()
[ -f "$dir/CMakeCache.txt" ] || generator=(-GNinja)
cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armhf-linux-gnueabihf.cmake \
    -DCORVANE_BOARD=ON -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli >/dev/null
cmake --build "$dir" -j"$jobs"

phase "Staging in $stage"
rm -rf "$stage"
DESTDIR="$PWD/$stage" cmake --install "$dir" --prefix /usr --strip >/dev/null
(cd "$stage" && find . -type f | sed 's|^\./|    |')
if command -v file >/dev/null 2>&1; then
    echo "    usr/bin/corvane: $(file -b "$stage/usr/bin/corvane" | cut -d, -f1-3)"
fi

if [ "$command" = test ]; then
    phase "Testing in $dir under qemu-user"
    status=0
    ctest --test-dir "$dir" --output-on-failure -j"$test_jobs" || status=$?
    # ctest shows no output of a skipped test; say why they skipped.
    grep -ho 'SKIP   : .*under emulation.*' "$dir/Testing/Temporary/LastTest.log" 2>/dev/null | sort -u || true
    phase "Done"
    exit "$status"
fi

# ---- package: the two .deb files, read back and checked
debs=()
scratch=()      # folders removed when the script ends, however it ends
trap 'rm -rf "${scratch[@]}"' EXIT
check_package() {   # check_package FILE PATH... : fails unless FILE holds every PATH
    local deb="$1" contents path
    shift
    contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
    for path in "$@"; do
        grep -qx "\./$path" <<<"$contents" || { echo "board.sh: $deb lacks $path" >&2; return 1; }
    done
    [ "$(dpkg-deb -f "$deb" Architecture)" = armhf ] || { echo "board.sh: $deb is not for armhf" >&2; return 1; }
    [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || { echo "board.sh: $deb has no maintainer" >&2; return 1; }
}

if [ "$command" = package ] || [ "$command" = install-test ] || [ "$command" = vm-test ]; then
    echo "== Packaging in $dir"
    rm -f "$dir"/corvane_*.deb "$dir"/corvane-tools_*.deb
    (cd "$dir" && cpack >/dev/null)
    debs=("$dir"/corvane_*_armhf.deb "$dir"/corvane-tools_*_armhf.deb)
    for d in "${debs[@]}"; do
        echo "    $d"
        dpkg-deb -f "$d" Version Depends | sed 's/^/        /'
    done

    check_package "${debs[0]}" usr/bin/corvane usr/share/corvane/camera-test-1280x720.nv12 \
        lib/systemd/system/corvane.service etc/default/corvane usr/share/man/man1/corvane.1.gz \
        usr/share/doc/corvane/copyright
    check_package "${debs[1]}" usr/bin/receiver-sim lib/systemd/system/receiver-sim.service \
        usr/share/man/man1/receiver-sim.1.gz \
        usr/share/doc/corvane-tools/copyright
    # The settings file is a conffile (an integrator's changes survive an upgrade); every QML
    # module of the shared list is a dependency, and dpkg-shlibdeps has added the Qt libraries and
    # libsystemd (the service manager's notifications).
    [ "$(dpkg-deb -I "${debs[0]}" conffiles)" = /etc/default/corvane ] \
        || { echo "board.sh: /etc/default/corvane is not the package's conffile" >&2; exit 1; }
    depends="$(dpkg-deb -f "${debs[0]}" Depends)"
    for module in $(sed -e 's/#.*//' -e 's/:armhf//' scripts/packages/board/qml-runtime.txt) libqt5quick5 libqt5core5a libsystemd0; do
        grep -Eq "(^|, )$module( |,|$)" <<<"$depends" \
            || { echo "board.sh: corvane does not depend on $module" >&2; exit 1; }
    done
    grep -Eq '(^|, )libqt5core5a ' <<<"$(dpkg-deb -f "${debs[1]}" Depends)" \
        || { echo "board.sh: corvane-tools has no library dependencies" >&2; exit 1; }

    # The unit as the board sees it: the package's files over the host's standard targets; the
    # manual page it names is the package's own.
    unit_root="$(mktemp -d)"
    scratch+=("$unit_root")
    dpkg-deb -x "${debs[0]}" "$unit_root"
    cp -a /lib/systemd/system/*.target "$unit_root/lib/systemd/system/"
    echo "== systemd-analyze verify corvane.service"
    verify_status=0
    verify_out="$(MANPATH="$unit_root/usr/share/man" systemd-analyze verify --root="$unit_root" \
        /lib/systemd/system/corvane.service 2>&1)" || verify_status=$?
    if [ "$verify_status" -ne 0 ] || [ -n "$verify_out" ]; then
        sed 's/^/    /' <<<"$verify_out"
        echo "board.sh: systemd-analyze reports the unit" >&2
        exit 1
    fi
    echo "    nothing reported"
    # The unit's hardening, measured as systemd measures it on the board: at most 2.5 (docs/board.md).
    echo "== systemd-analyze security corvane.service"
    security_status=0
    security_out="$(systemd-analyze security --offline=true --threshold=25 --root="$unit_root" \
        /lib/systemd/system/corvane.service 2>&1)" || security_status=$?
    grep 'Overall exposure' <<<"$security_out" | sed 's/^→ */    /'
    if [ "$security_status" -ne 0 ]; then
        grep '✗' <<<"$security_out" | sed 's/^/    /'
        echo "board.sh: the unit's exposure is above 2.5" >&2
        exit 1
    fi

    echo "== lintian"
    # lintian warns when run as root; the packages' own tags are what matters.
    lintian_out="$(lintian "${debs[@]}" 2>&1 | grep -v '^running with root privileges' || true)"
    [ -n "$lintian_out" ] && sed 's/^/    /' <<<"$lintian_out"
    if grep -q '^[EW]:' <<<"$lintian_out"; then
        echo "board.sh: lintian reports errors or warnings (docs/board.md)" >&2
        exit 1
    fi
    echo "    no errors or warnings"
fi

# ---- install-test: both packages into an armhf Debian 12 root, the panel run there
if [ "$command" = install-test ]; then
    start=$SECONDS
    root="$PWD/$dir/install-root"
    cache="$PWD/$dir/install-cache"
    # The root is made again only when a package changed (its control fields or the checksum of
    # a file: cpack stamps every run with new times); the archives apt downloads are kept
    # between runs, so a new root needs the registry's indexes only.
    key="$(for d in "${debs[@]}"; do dpkg-deb -f "$d"; dpkg-deb -I "$d" md5sums; done | sha256sum | cut -c1-16)"
    if [ "$(cat "$root/.corvane-install-key" 2>/dev/null)" != "$key" ]; then
        echo "== Making an armhf Debian 12 root in $root"
        rm -rf "$root"
        mkdir -p "$cache"
        sources=/etc/apt/sources.list.d/debian.sources
        [ -f "$sources" ] || sources=http://deb.debian.org/debian
        # apt takes a package file by its path as seen from inside the root: the two packages are
        # copied into a folder of /tmp and to the same path inside the root, removed at the end.
        debdir="$(mktemp -d /tmp/corvane-debs.XXXXXX)"
        scratch+=("$debdir")
        cp "${debs[@]}" "$debdir/"
        set -- "$debdir/$(basename "${debs[0]}")" "$debdir/$(basename "${debs[1]}")"
        as_root mmdebstrap --mode=root --arch=armhf --variant=extract --quiet \
            --skip=download/empty \
            --setup-hook='mkdir -p "$1"/var/cache/apt/archives/ "$1'"$debdir"'"' \
            --setup-hook="copy-in $1 $2 $debdir" \
            --setup-hook="sync-in $cache /var/cache/apt/archives/" \
            --extract-hook="sync-out /var/cache/apt/archives $cache" \
            --customize-hook='rm -rf "$1'"$debdir"'"' \
            --include="$1" --include="$2" \
            bookworm "$root" "$sources"
        echo "$key" > "$root/.corvane-install-key"
    else
        echo "== Reusing the armhf Debian 12 root in $root"
    fi
    # The extract variant unpacks without running maintainer scripts (binfmt_misc is not mounted
    # machine-wide here, so no armhf script could run); apt chose what to unpack.
    for module in $(sed -e 's/#.*//' -e 's/:armhf//' scripts/packages/board/qml-runtime.txt); do
        ls "$cache/${module}_"*.deb >/dev/null 2>&1 \
            || { echo "board.sh: apt did not unpack $module into the root" >&2; exit 1; }
    done
    for f in usr/bin/corvane usr/bin/receiver-sim lib/systemd/system/corvane.service; do
        [ -e "$root/$f" ] || { echo "board.sh: the root lacks $f" >&2; exit 1; }
    done

    echo "== Running the installed panel against the installed simulator (qemu-user)"
    work="$(mktemp -d "$PWD/$dir/install-run.XXXXXX")"
    # The screenshot folder lies inside the root, named by the path the panel sees. Under
    # `qemu-arm-static -L ROOT` a path that exists inside ROOT is taken from there, and the
    # panel's folder walk, which opens / and goes down one name at a time, starts in ROOT's /: a
    # folder outside the root would be made and written inside it wherever its first names also
    # exist there (a checkout under /tmp). One inside the root is the same folder either way.
    mkdir -p "$root/var/tmp"
    shots="$(mktemp -d "$root/var/tmp/corvane-install-test.XXXXXX")"
    scratch+=("$shots")
    # Private PID and IPC namespaces: the segments are this run's own, and no signal of the
    # emulated programs reaches a process outside.
    status=0
    unshare --fork --pid --ipc --mount-proc bash -s -- "$root" "$work" "${shots#"$root"}" <<'RUN' || status=$?
set -u
root="$1" work="$2" shots="$3"
wait_for() {    # wait_for SECONDS COMMAND...: polls COMMAND every 0.2 s
    local end=$((SECONDS + $1)); shift
    until "$@"; do [ $SECONDS -lt $end ] || return 1; sleep 0.2; done
}
# The deadlines are counted in the seconds this machine, as busy as it is now, takes to start
# an emulated program: the simulator's start, at least one second.
began=$SECONDS
qemu-arm-static -L "$root" "$root/usr/bin/receiver-sim" run --still >"$work/sim.log" 2>&1 &
sim=$!
wait_for 600 grep -q 'receiver-sim: running' "$work/sim.log" || { echo "the simulator did not start"; cat "$work/sim.log"; exit 1; }
unit=$((SECONDS - began > 1 ? SECONDS - began : 1))
echo "    the simulator started in about $unit s; the panel gets $((120 * unit)) s to feed the watchdog"
CORVANE_SCREENSHOT_DIR="$shots" qemu-arm-static -L "$root" "$root/usr/bin/corvane" -platform offscreen >"$work/panel.log" 2>&1 &
panel=$!
# The first feed comes from the panel's running window, a second after it loaded (its first
# page's status models have checked by then): the window a screenshot shows.
if ! wait_for $((120 * unit)) grep -q 'the panel is feeding' "$work/sim.log"; then
    echo "the panel did not feed the watchdog"; tail -20 "$work/panel.log"; exit 1
fi
echo "    the panel attached and feeds the watchdog"
kill -USR1 "$panel"
# Its answer, one line; searched for, since the accelerometer's failures (a board without one)
# are printed without a line end and may come first on the same line.
cr=$'\r'
answer() { grep -ao "Screenshot [a-z ]*saved: [^$cr]*" "$work/panel.log" | head -1; }
if ! wait_for $((30 * unit)) sh -c "grep -aq 'Screenshot [a-z ]*saved: ' '$work/panel.log'"; then
    echo "the panel did not answer SIGUSR1"; tail -20 "$work/panel.log"; exit 1
fi
said="$(answer)"
case "$said" in
    "Screenshot saved: $shots/"*.png) ;;
    *) echo "the panel said: $said (expected a picture in $shots)"; tail -20 "$work/panel.log"; exit 1 ;;
esac
picture="$root${said#Screenshot saved: }"
[ -s "$picture" ] || { echo "the panel said \"$said\", and $picture is missing or empty"; exit 1; }
echo "    screenshot: $picture"
ended() { local state; state="$(ps -o stat= -p "$1" 2>/dev/null)"; [ -z "$state" ] || [ "${state#Z}" != "$state" ]; }
for program in "$panel" "$sim"; do
    kill -TERM "$program"
    wait_for $((30 * unit)) ended "$program" || { echo "$program did not end on SIGTERM"; kill -KILL "$program"; exit 1; }
    wait "$program"
done
RUN
    if [ "$status" -ne 0 ]; then
        echo "board.sh: install-test failed; the programs' output is in $work" >&2
        exit "$status"
    fi
    mkdir -p "$dir/install-test"
    rm -f "$dir"/install-test/*.png
    cp "$shots"/*.png "$dir/install-test/"
    rm -rf "$work"
    echo "== install-test passed in $((SECONDS - start)) s; the screenshot is in $dir/install-test/"
fi

# ---- vm-test: an emulated board boots both packages; the panel is checked there
if [ "$command" = vm-test ]; then
    start=$SECONDS
    step() { echo "== [$((SECONDS - start)) s] $*"; }
    vm="$PWD/$dir/vm"
    out="$PWD/$dir/vm-test"
    base="$vm/base-root"
    mkdir -p "$vm" "$out"
    # What the base root depends on: its recipe and the names of what the packages depend on
    # (apt installs them there; the packages themselves are installed fresh into a copy per run).
    depends="$(for d in "${debs[@]}"; do dpkg-deb -f "$d" Depends; done | tr ',' '\n' \
        | sed -e 's/|.*//' -e 's/(.*)//' -e 's/[[:space:]]//g' | grep . | grep -vx -e corvane -e corvane-tools | sort -u)"
    base_key="$(cat scripts/vm/make-root.sh scripts/vm/binfmt-ns.sh; echo $depends)"
    base_key="$(sha256sum <<<"$base_key" | cut -c1-16)"
    if [ "$(cat "$vm/base-root.key" 2>/dev/null)" != "$base_key" ] || [ ! -d "$base" ]; then
        step "Making the base root in $base (mmdebstrap, apt installs under qemu-user)"
        rm -rf "$base" "$vm/base-root.key"
        sources=/etc/apt/sources.list.d/debian.sources
        [ -f "$sources" ] || sources=http://deb.debian.org/debian
        # shellcheck disable=SC2086
        scripts/vm/binfmt-ns.sh scripts/vm/make-root.sh "$base" "$vm/cache" "$sources" $depends
        echo "$base_key" > "$vm/base-root.key"
    else
        step "Reusing the base root in $base"
    fi

    # The board's own pictures of the same receiver, to compare the guest's screen with: taken by
    # corvane-screenshots under qemu-user while the guest boots, kept while the packages are the same.
    refs="$vm/reference"
    ref_key="$( (for d in "${debs[@]}"; do dpkg-deb -I "$d" md5sums; done; sha256sum "$dir/bin/corvane-screenshots") \
        | sha256sum | cut -c1-16)"
    shots_pid=
    if [ "$(cat "$refs.key" 2>/dev/null)" != "$ref_key" ]; then
        step "Taking the reference pictures in $refs (corvane-screenshots, offscreen, in the background)"
        rm -rf "$refs" "$refs.key"
        mkdir -p "$refs"
        ( "$dir/host/corvane-emulator" /usr/lib/binfmt.d/qemu-arm.conf qemu-arm-static -L / \
            "$dir/bin/corvane-screenshots" --out "$refs" --lang en_US >"$vm/reference.log" 2>&1 \
            && echo "$ref_key" > "$refs.key" ) &
        shots_pid=$!
    fi
    trap 'rm -rf "${scratch[@]}"; [ -n "$shots_pid" ] && kill "$shots_pid" 2>/dev/null; true' EXIT

    step "Installing the fresh packages into a copy of the base root"
    scripts/vm/binfmt-ns.sh scripts/vm/prepare-run.sh "$base" "$vm/run-root" "${debs[@]}" | sed 's/^/    /'
    kernel="$(ls "$vm"/run-root/boot/vmlinuz-* | tail -1)"
    initrd="$(ls "$vm"/run-root/boot/initrd.img-* | tail -1)"
    cp "$kernel" "$vm/vmlinuz"
    cp "$initrd" "$vm/initrd.img"
    step "Making the root image $vm/root.img"
    rm -f "$vm/root.img"
    size_mb=$(( $(du -sm "$vm/run-root" | cut -f1) + 512 ))
    mke2fs -q -t ext4 -L corvane-root -d "$vm/run-root" "$vm/root.img" "${size_mb}M"
    rm -rf "$vm/run-root"

    step "Booting the emulated board"
    rm -f "$out"/*.png "$out"/journal.txt
    status=0
    # Private PID and IPC namespaces: qemu and everything it runs end with the run.
    unshare --pid --ipc --fork --kill-child --mount-proc python3 scripts/vm/guest.py \
        --kernel "$vm/vmlinuz" --initrd "$vm/initrd.img" --image "$vm/root.img" \
        --references "$refs/en_US" --out "$out" --console-log "$out/console.log" || status=$?
    if [ -n "$shots_pid" ]; then
        wait "$shots_pid" || echo "board.sh: corvane-screenshots failed; see $vm/reference.log" >&2
        shots_pid=
    fi
    step "vm-test $([ "$status" -eq 0 ] && echo passed || echo failed); the guest's pictures, journal and console are in $out/"
    exit "$status"
fi
