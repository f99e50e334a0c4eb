#!/usr/bin/env bash
# make-root.sh ROOT CACHE SOURCES PACKAGE...: the emulated board's root file system, an armhf
# Debian 12 made by mmdebstrap (variant apt: apt resolves every dependency and every maintainer
# script runs) with systemd, udev, the armmp kernel and PACKAGE..., its archives kept in CACHE.
# Runs inside scripts/vm/binfmt-ns.sh, which lets chroot run the root's ARM programs.
#
# The initrd holds only the modules of the virt machine's devices (virtio-mmio, virtio-blk, ext4,
# the virtio GPU and keyboard, evdev), loaded at once rather than late by udev. Units a board
# without network, clock or logins does not need are masked (logind too: the power key is the
# panel's); root logs in on the serial console without a password (the guest has no
# network at all: qemu runs it with -nic none).
set -euo pipefail
root="$1" cache="$2" sources="$3"
shift 3
mkdir -p "$cache"
packages="systemd,systemd-sysv,udev,initramfs-tools,linux-image-armmp,kmod,procps"
for p in "$@"; do packages="$packages,$p"; done

mmdebstrap --mode=root --arch=armhf --variant=apt --quiet --skip=check/qemu \
    --skip=chroot/mount/sys \
    --include="$packages" \
    --aptopt='APT::Install-Recommends "false"' \
    --setup-hook='mkdir -p "$1"/var/cache/apt/archives/' \
    --setup-hook="sync-in $cache /var/cache/apt/archives/" \
    --essential-hook='mkdir -p "$1"/etc/initramfs-tools/conf.d "$1"/usr/share/initramfs-tools/modules.d' \
    --essential-hook='printf "MODULES=list\nCOMPRESS=gzip\n" > "$1"/etc/initramfs-tools/conf.d/corvane-vm.conf' \
    --essential-hook='printf "virtio_mmio\nvirtio_blk\next4\nvirtio_gpu\nvirtio_input\nevdev\n" > "$1"/usr/share/initramfs-tools/modules.d/corvane-vm' \
    --customize-hook="sync-out /var/cache/apt/archives $cache" \
    --customize-hook='echo corvane-vm > "$1"/etc/hostname' \
    --customize-hook='printf "/dev/vda / ext4 rw,noatime 0 1\n" > "$1"/etc/fstab' \
    --customize-hook='mkdir -p "$1"/etc/systemd/system/serial-getty@ttyAMA0.service.d' \
    --customize-hook='printf "[Service]\nExecStart=\nExecStart=-/sbin/agetty --autologin root --noclear --keep-baud 115200 %%I linux\n" > "$1"/etc/systemd/system/serial-getty@ttyAMA0.service.d/autologin.conf' \
    --customize-hook='for u in apt-daily.timer apt-daily-upgrade.timer dpkg-db-backup.timer e2scrub_all.timer fstrim.timer systemd-tmpfiles-clean.timer systemd-logind.service getty@tty1.service systemd-networkd.service systemd-networkd-wait-online.service systemd-resolved.service systemd-timesyncd.service systemd-pstore.service getty-static.service; do ln -sf /dev/null "$1/etc/systemd/system/$u"; done' \
    --customize-hook='rm -f "$1"/var/cache/apt/archives/*.deb "$1"/var/lib/apt/lists/*_Packages' \
    bookworm "$root" "$sources"
