#!/usr/bin/env bash
# binfmt-ns.sh COMMAND...: runs COMMAND as root of a user namespace of its own, in which every user
# and group is mapped to itself (files keep their owners), with private mount, PID and IPC
# namespaces and a binfmt_misc instance of its own where qemu-arm runs ARM programs, as chroot and
# dpkg need. The machine's binfmt_misc is never touched; the instance ends with the namespace
# (Linux 6.7 or later). Needs root: the full map is written from outside.
set -euo pipefail
entry="${CORVANE_BINFMT_ENTRY:-/usr/lib/binfmt.d/qemu-arm.conf}"
[ -r "$entry" ] || { echo "binfmt-ns.sh: no binfmt entry in $entry (qemu-user-static)" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "binfmt-ns.sh: needs root" >&2; exit 1; }
unshare --user --mount --pid --ipc --fork --kill-child --propagation private bash -c '
    set -e
    for _ in $(seq 100); do [ "$(id -u)" = 0 ] && break; sleep 0.05; done
    [ "$(id -u)" = 0 ] || { echo "binfmt-ns.sh: the user namespace got no map" >&2; exit 1; }
    mount -t proc proc /proc
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc \
        || { echo "binfmt-ns.sh: no binfmt_misc instance in a user namespace (needs Linux 6.7 or later)" >&2; exit 1; }
    grep -v "^#" "$0" | head -1 > /proc/sys/fs/binfmt_misc/register
    exec "$@"' "$entry" "$@" &
ns=$!
trap 'kill -KILL "$ns" 2>/dev/null || true' EXIT
# The map is written once unshare has entered the new user namespace.
for _ in $(seq 100); do
    [ "$(readlink "/proc/$ns/ns/user" 2>/dev/null)" != "$(readlink /proc/self/ns/user)" ] && break
    sleep 0.05
done
echo '0 0 4294967295' > "/proc/$ns/uid_map"
echo '0 0 4294967295' > "/proc/$ns/gid_map"
status=0
wait "$ns" || status=$?
trap - EXIT
exit "$status"
