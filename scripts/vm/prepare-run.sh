#!/usr/bin/env bash
# prepare-run.sh BASE RUN DEB...: a copy of the cached base root in RUN with the fresh packages
# installed by dpkg (their maintainer scripts enable corvane.service) and the simulator's unit
# enabled, to stand in for the main service. Runs inside scripts/vm/binfmt-ns.sh.
set -euo pipefail
base="$1" run="$2"
shift 2
rm -rf "$run"
cp -a "$base" "$run"
mkdir -p "$run/tmp/corvane-debs"
cp "$@" "$run/tmp/corvane-debs/"
chroot "$run" sh -c 'DEBIAN_FRONTEND=noninteractive dpkg -i /tmp/corvane-debs/*.deb'
rm -rf "$run/tmp/corvane-debs"
# The simulator holds every value still, as corvane-screenshots does, so that the guest's pictures
# can be compared with the desktop's.
printf 'RECEIVER_SIM_ARGS=--still --seed 1 --self-check %s\n' "${CORVANE_VM_SELF_CHECK:-3823382}" \
    > "$run/etc/default/receiver-sim"
chroot "$run" systemctl enable receiver-sim.service
[ -L "$run/etc/systemd/system/multi-user.target.wants/corvane.service" ] \
    || { echo "prepare-run.sh: the package did not enable corvane.service" >&2; exit 1; }
