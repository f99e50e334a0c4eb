#!/usr/bin/env python3
"""Boots the emulated board (qemu-system-arm, machine virt) from a prepared root image and checks
the panel on it, as scripts/board.sh vm-test does (docs/board.md says what is checked).

The guest is spoken to through its serial console (root is logged in there by the image's getty)
and through qemu's QMP socket (screen dumps, keys). Every wait is bounded, and qemu is ended
whatever happens. Prints each step with its time since power-on, and one line per check; the
exit status is 1 when a check failed.
"""
import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402
import qmp  # noqa: E402

# Where the panel draws values that change while it runs (the clock of the status bar), as
# rectangles of the upright picture: left out of every comparison.
LIVE_VALUES = [(0, 0, 130, 48)]
# Two pictures are the same page when no more than this share of the pixels outside the masks
# differs by more than 48 in a channel (the same program draws both: today they are equal).
TOLERANCE = 0.005
ESC = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\r")


class Failed(Exception):
    pass


class Guest:
    def __init__(self, args, work):
        self.args, self.work = args, work
        self.qmp_path = os.path.join(work, "qmp.sock")
        self.console = bytearray()
        self.lock = threading.Lock()
        self.log = open(args.console_log, "wb")
        self.count = 0
        self.start = time.monotonic()
        cmd = ["qemu-system-arm", "-M", "virt", "-cpu", "cortex-a15", "-m", "1024", "-nic", "none",
               "-global", "virtio-mmio.force-legacy=false",
               "-device", "virtio-gpu-device,xres=400,yres=240", "-device", "virtio-keyboard-device",
               "-drive", f"if=none,file={args.image},format=raw,id=root",
               "-device", "virtio-blk-device,drive=root",
               "-kernel", args.kernel, "-initrd", args.initrd,
               "-append", "root=/dev/vda rw console=ttyAMA0 video=Virtual-1:400x240 loglevel=1 "
                          "systemd.show_status=false",
               "-display", "none", "-monitor", "none", "-serial", "stdio",
               "-qmp", f"unix:{self.qmp_path},server=on,wait=off", "-no-reboot"]
        self.qemu = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=open(os.path.join(work, "qemu.err"), "wb"))
        threading.Thread(target=self._read_console, daemon=True).start()
        self.qmp = qmp.Qmp(self.qmp_path, timeout=30)

    def elapsed(self):
        return time.monotonic() - self.start

    def _read_console(self):
        while True:
            chunk = os.read(self.qemu.stdout.fileno(), 65536)
            if not chunk:
                return
            self.log.write(chunk)
            self.log.flush()
            with self.lock:
                self.console += chunk

    def wait_console(self, pattern, timeout, since=0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            with self.lock:
                m = re.search(pattern, bytes(self.console[since:]))
            if m:
                return m
            if self.qemu.poll() is not None:
                raise Failed(f"qemu ended (status {self.qemu.returncode})")
            time.sleep(0.2)
        return None

    def send(self, text):
        self.qemu.stdin.write(text.encode())
        self.qemu.stdin.flush()

    def sh(self, command, timeout=60):
        """Runs command in the guest's shell; returns (status, output without the marker)."""
        self.count += 1
        with self.lock:
            since = len(self.console)
        self.send(f"{command}; echo \"@@{self.count}-$?@@\"\n")
        m = self.wait_console(rb"@@%d-(\d+)@@" % self.count, timeout, since)
        if not m:
            raise Failed(f"the guest did not finish `{command}` within {timeout} s")
        with self.lock:
            out = bytes(self.console[since:since + m.start()])
        return int(m.group(1)), ESC.sub(b"", out).decode(errors="replace").strip()

    def value(self, command, timeout=60):
        return self.sh(command, timeout)[1]

    def screen(self, name=None):
        """The screen, upright; kept as NAME.png in the output folder when named."""
        path = os.path.join(self.work, "screen.ppm")
        self.qmp.screendump(path)
        picture = pictures.read_ppm(path).turned()
        if name:
            picture.save_png(os.path.join(self.args.out, f"{name}.png"))
        return picture

    def stop(self):
        try:
            self.qmp.command("quit")
        except Exception:
            pass
        try:
            self.qemu.wait(10)
        except subprocess.TimeoutExpired:
            self.qemu.kill()
            self.qemu.wait()


class Run:
    def __init__(self, args):
        self.args = args
        self.results = []
        self.figures = []
        self.references = {}

    def step(self, text):
        print(f"== [{self.guest.elapsed():6.1f} s] {text}", flush=True)

    def check(self, name, ok, detail=""):
        self.results.append((name, ok, detail))
        print(f"    {'PASS' if ok else 'FAIL'}  {name}{': ' + detail if detail else ''}", flush=True)
        return ok

    def figure(self, name, text):
        self.figures.append((name, text))
        print(f"    {name}: {text}", flush=True)

    def reference(self, page):
        """The board build's picture of page, upright; waits for it while corvane-screenshots is
        still taking the pictures beside the guest."""
        path = os.path.join(self.args.references, f"{page}.png")
        end = time.monotonic() + self.args.reference_timeout
        while page not in self.references:
            try:
                self.references[page] = pictures.read_png(path).turned()
            except (OSError, ValueError, IndexError, TypeError, zlib.error, struct.error):
                if time.monotonic() > end:
                    raise Failed(f"no reference picture {path}")
                time.sleep(1)
        return self.references[page]

    def wait_page(self, page, timeout, keep=None):
        """Waits until the screen shows page; returns (matched, difference)."""
        end = time.monotonic() + timeout
        want = self.reference(page)
        diff = 1.0
        while True:
            shot = self.guest.screen()
            diff = pictures.difference(shot, want, LIVE_VALUES)
            if diff <= TOLERANCE or time.monotonic() > end:
                break
            time.sleep(0.5)
        if keep:
            shot.save_png(os.path.join(self.args.out, f"{keep}.png"))
        return diff <= TOLERANCE, diff

    def check_page(self, name, page, timeout=30, keep=None):
        ok, diff = self.wait_page(page, timeout, keep)
        return self.check(name, ok, f"{diff * 100:.2f} % of the pixels differ from {page}.png "
                                    f"(tolerance {TOLERANCE * 100:.1f} %)")

    def key_to(self, qcode, page, name, timeout=30):
        self.guest.qmp.key(qcode)
        return self.check_page(name, page, timeout, keep=page)

    def back_home(self, name, left):
        """Esc until the home screen is back (at most four times), from a page the last key
        opened (left)."""
        if not left:
            return self.check(name, False, "the key before did not leave the home screen")
        for _ in range(4):
            self.guest.qmp.key("esc")
            ok, _ = self.wait_page("home", 10)
            if ok:
                break
        return self.check_page(name, "home", 5)

    def service(self, prop):
        return self.guest.value(f"systemctl show -p {prop} --value corvane.service")

    def wait_new_panel(self, old_pid, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            pid = self.service("MainPID")
            if pid not in ("0", old_pid) and self.service("ActiveState") == "active":
                return pid
            time.sleep(0.5)
        return None

    def main(self):
        args = self.args
        os.makedirs(args.out, exist_ok=True)
        with tempfile.TemporaryDirectory(prefix="corvane-vm.") as work:
            self.guest = Guest(args, work)
            try:
                self.checks()
            except (Failed, qmp.QmpError, OSError) as e:
                self.check("the guest run went to its end", False, str(e))
            finally:
                self.step("stopping the guest")
                self.guest.stop()
        print("== checks")
        for name, ok, detail in self.results:
            print(f"    {'PASS' if ok else 'FAIL'}  {name}")
        print("== figures")
        for name, text in self.figures:
            print(f"    {name}: {text}")
        return 0 if all(ok for _, ok, _ in self.results) else 1

    def checks(self):
        g = self.guest
        self.step("power on; waiting for the panel's first frame and the serial console")
        first_frame = shell = None
        end = time.monotonic() + self.args.boot_timeout
        while (first_frame is None or shell is None) and time.monotonic() < end:
            if first_frame is None:
                shot = g.screen()
                if (shot.width, shot.height) == (400, 240) and shot.lit_fraction() > 0.2:
                    first_frame = g.elapsed()
                    shot.save_png(os.path.join(self.args.out, "first-frame.png"))
            if shell is None and g.wait_console(rb"root@corvane-vm", 0.5):
                shell = g.elapsed()
            time.sleep(0.5)
        if shell is None:
            raise Failed(f"no root shell on the serial console within {self.args.boot_timeout} s")
        self.check("the panel draws on the 400 x 240 framebuffer after power-on", first_frame is not None)
        if first_frame is not None:
            self.figure("power-on to the panel's first frame", f"{first_frame:.1f} s")
        self.figure("power-on to the serial console's shell", f"{shell:.1f} s")
        g.send("bind 'set enable-bracketed-paste off' 2>/dev/null; stty -echo; PS1=''; "
               "export SYSTEMD_PAGER= SYSTEMD_COLORS=0 PAGER=cat TERM=dumb\n")
        g.sh("true")

        self.step("the service after boot")
        self.check("corvane.service is enabled by the package", g.value("systemctl is-enabled corvane.service") == "enabled")
        state = g.value("systemctl is-active corvane.service")
        self.check("corvane.service is active after boot, started by no one", state == "active", state)
        self.check("the stand-in main service runs", g.value("systemctl is-active receiver-sim.service") == "active")
        self.check_page("the home screen after boot", "home", 120, keep="home")
        self.check("the panel feeds the watchdog",
                   g.sh("journalctl -b -u receiver-sim -o cat | grep -q 'the panel is feeding'")[0] == 0)

        first_pid = self.service("MainPID")
        self.check("the journal holds the panel's start lines",
                   g.sh("journalctl -b -u corvane -o cat | grep -q 'QT env check done'")[0] == 0)

        self.step("keys over QMP, through the virtio keyboard and evdev")
        left = self.key_to("right", "work-mode", "Right shows the next page of the ring")
        self.back_home("Esc comes back home", left)
        g.qmp.key("left")
        self.wait_page("status", 30)
        g.qmp.key("left")
        self.check_page("Left, Left shows the Ethernet information", "ethernet-info", 30, keep="ethernet-info")
        # The board's Enter is Qt's Key_Enter, which Qt's evdev keymap gives for KEY_KPENTER (96);
        # KEY_ENTER (28) is Key_Return, which the board build does not take.
        left = self.key_to("kp_enter", "ethernet-setting", "Enter (KEY_KPENTER) opens the Ethernet settings")
        self.back_home("Esc, Esc comes back home", left)
        left = self.key_to("power", "shutdown", "the power key (KEY_POWER) opens the shutdown choice")
        self.back_home("Esc closes the shutdown choice", left)

        self.step("systemctl stop, start")
        timeout_stop = self.service("TimeoutStopUSec")
        status, out = g.sh("s=$(date +%s%N); systemctl stop corvane.service; r=$?; "
                           "echo $r $(( ($(date +%s%N) - s) / 1000000 ))", 120)
        r, ms = (out.split() + ["?", "?"])[:2]
        result = self.service("Result")
        self.check("systemctl stop ends the panel within its stop timeout, without failure",
                   r == "0" and result == "success" and self.service("ActiveState") == "inactive"
                   and ms.isdigit() and int(ms) < to_ms(timeout_stop),
                   f"{ms} ms (stop timeout {timeout_stop}), result {result}")
        # The panel's whole output reaches the journal by the time it has ended, whatever its
        # buffering: its first run (from boot to the stop) is looked at for a flood.
        since_boot = self.service("InactiveEnterTimestampMonotonic")
        lines = int(g.value(f"journalctl -b _PID={first_pid} -o cat | wc -l") or 0)
        size = int(g.value(f"journalctl -b _PID={first_pid} -o cat | wc -c") or 0)
        top = g.value(f"journalctl -b _PID={first_pid} -o cat | sort | uniq -c | sort -rn | head -1")
        repeats = int((top.split() or ["0"])[0]) if top.split() and top.split()[0].isdigit() else 0
        self.check("no line flood in the journal from the panel's first run (at most 4 KB, "
                   "no line more than 5 times)", size <= 4096 and repeats <= 5,
                   f"{lines} lines, {size} bytes until {int(since_boot or 0) / 1e6:.0f} s after power-on; "
                   f"most repeated: {top[:120]}")
        status, out = g.sh("s=$(date +%s%N); systemctl start corvane.service; r=$?; "
                           "echo $r $(( ($(date +%s%N) - s) / 1000000 ))", 180)
        r, ms = (out.split() + ["?", "?"])[:2]
        kind = self.service("Type")
        ready = int(self.service("ActiveEnterTimestampMonotonic") or 0) - int(self.service("InactiveExitTimestampMonotonic") or 0)
        self.check("systemctl start starts it", r == "0" and self.service("ActiveState") == "active")
        self.figure("systemctl start to READY=1" if kind == "notify" else f"systemctl start to active (Type={kind}, no READY=1)",
                    f"{ready / 1e6:.2f} s (systemctl start returned after {ms} ms)")
        self.check_page("the home screen after systemctl start", "home", 120)

        self.step("kill -9")
        restart_sec = self.service("RestartUSec")
        restarts = self.service("NRestarts")
        pid = self.service("MainPID")
        t0 = time.monotonic()
        g.sh(f"kill -9 {pid}")
        new = self.wait_new_panel(pid, to_ms(restart_sec) / 1000 + 90)
        self.check("after kill -9 systemd starts the panel again after RestartSec", new is not None
                   and int(self.service("NRestarts")) > int(restarts),
                   f"back after {time.monotonic() - t0:.1f} s (RestartSec {restart_sec})")
        self.check_page("the home screen after kill -9", "home", 120)

        self.step("kill -STOP")
        watchdog = self.service("WatchdogUSec")
        if to_ms(watchdog) == 0:
            self.check("after kill -STOP systemd's watchdog kills and restarts the panel", False,
                       "the unit sets no WatchdogSec")
        else:
            pid = self.service("MainPID")
            t0 = time.monotonic()
            g.sh(f"kill -STOP {pid}")
            new = self.wait_new_panel(pid, to_ms(watchdog) / 1000 + to_ms(restart_sec) / 1000 + 120)
            said = g.sh("journalctl -b -u corvane -o cat | grep -q -i 'watchdog timeout'")[0] == 0
            self.check("after kill -STOP systemd's watchdog kills and restarts the panel",
                       new is not None and said,
                       f"back after {time.monotonic() - t0:.1f} s (WatchdogSec {watchdog}); "
                       f"the journal {'tells' if said else 'does not tell'} of the watchdog")
            self.check_page("the home screen after the watchdog's restart", "home", 120)

        self.step("systemd-analyze security")
        out = g.value("systemd-analyze security --no-pager corvane.service 2>&1 | tail -1", 180)
        m = re.search(r"exposure level for corvane\.service:\s*([0-9.]+)\s*(\w+)", out)
        self.figure("systemd-analyze security corvane.service", out.split("\n")[-1].strip())
        self.check("the unit's exposure is 2.5 or less", m is not None and float(m.group(1)) <= 2.5,
                   m.group(0) if m else out)
        g.sh("journalctl -b --no-pager > /dev/null")
        status, journal = g.sh("journalctl -b -u corvane -u receiver-sim -o short-monotonic --no-pager | tail -200", 60)
        with open(os.path.join(self.args.out, "journal.txt"), "w") as f:
            f.write(journal + "\n")


def to_ms(span):
    """systemd's time span ("10s", "1min 30s", "500ms", "infinity") in milliseconds."""
    units = {"us": 0.001, "ms": 1, "s": 1000, "min": 60000, "h": 3600000}
    if not span or span == "infinity":
        return 0 if not span else 10 ** 12
    return int(sum(float(n) * units[u] for n, u in re.findall(r"([0-9.]+)(us|ms|min|s|h)", span)))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--kernel", required=True)
    p.add_argument("--initrd", required=True)
    p.add_argument("--image", required=True)
    p.add_argument("--references", required=True, help="the board's pictures of the same receiver (corvane-screenshots)")
    p.add_argument("--out", required=True, help="where the guest's pictures and journal are kept")
    p.add_argument("--console-log", required=True)
    p.add_argument("--boot-timeout", type=float, default=300)
    p.add_argument("--reference-timeout", type=float, default=400)
    return Run(p.parse_args()).main()


if __name__ == "__main__":
    sys.exit(main())
