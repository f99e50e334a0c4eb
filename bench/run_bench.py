#!/usr/bin/python3
"""The panel's benchmark: start-up, idle cost, ring moves and memory of the panel, each measured
side by side with a floor built from the same Qt in the same run (scripts/bench.sh is the way in;
it builds the programs and enters the private PID and IPC namespaces this script expects).

Floors: F0 shows a 400 x 240 window with one text; F1 is F0 with a one-second timer rewriting the
text; F2, a reference rather than a floor of the targets, is F0 in the panel's frame (a Templates
application window and page stack): what the panel cannot go below. The frame probe (LD_PRELOAD)
reports the first frame, counts frames and runs the phases; the instruction counts come from
callgrind, one dump per phase. Everything is measured twice: with the machine's own fonts, and
with the board's font set-up (only the application font, an empty font configuration).
"""

import argparse
import glob
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time


class Bench:
    def __init__(self, args):
        self.args = args
        self.bin = os.path.abspath(os.path.join(args.build, "bin"))
        self.probe = os.path.join(self.bin, "libcorvane-frameprobe.so")
        self.work = tempfile.mkdtemp(prefix="corvane-bench-")
        self.log_dir = os.path.abspath(args.log) if args.log else os.path.join(self.work, "log")
        os.makedirs(self.log_dir, exist_ok=True)
        runtime = os.path.join(self.work, "runtime")
        os.makedirs(runtime, mode=0o700)
        # One environment for every program: offscreen platform, software scene graph, one QML
        # cache (warmed up before anything is measured).
        self.env = dict(os.environ)
        for name in ("QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QT_SCALE_FACTOR", "QT_LOGGING_RULES", "LD_PRELOAD"):
            self.env.pop(name, None)
        self.env.update({
            "QT_QPA_PLATFORM": "offscreen",
            "QT_QUICK_BACKEND": "software",
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CACHE_HOME": os.path.join(self.work, "cache"),
            "HOME": self.work,
        })
        self.sim = None
        self.counter = 0

    # ---- programs
    def program(self, name):
        return {
            "F0": [os.path.join(self.bin, "bench-floor0")],
            "F1": [os.path.join(self.bin, "bench-floor1")],
            "F2": [os.path.join(self.bin, "bench-floor2")],
            "panel": [os.path.join(self.bin, "corvane")],
        }[name]

    def start_sim(self, still):
        self.stop_sim()
        cmd = [os.path.join(self.bin, "receiver-sim"), "run", "--seed", "1"] + (["--still"] if still else [])
        self.sim = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ready, _, _ = select.select([self.sim.stdout], [], [], 20)
        if not ready or "running" not in self.sim.stdout.readline():
            sys.exit("bench: receiver-sim did not start")
        # Its request lines are not needed; keep the pipe from filling up.
        log = open(os.path.join(self.log_dir, "receiver-sim.log"), "a")
        threading.Thread(target=shutil.copyfileobj, args=(self.sim.stdout, log), daemon=True).start()
        time.sleep(1.2)     # one publication of the living values

    def stop_sim(self):
        if self.sim is not None:
            self.sim.terminate()
            self.sim.wait()
            self.sim = None

    def run(self, name, mode, callgrind=False, timeout=600, **extra):
        """Runs one program with the probe; returns (result lines, callgrind dumps, t_exec_ns)."""
        self.counter += 1
        tag = "%02d-%s-%s%s" % (self.counter, name, mode, "-cg" if callgrind else "")
        out = os.path.join(self.work, tag + ".out")
        env = dict(self.env)
        env.update({"BENCH_OUT": out, "BENCH_MODE": mode, "LD_PRELOAD": self.probe})
        env.update({k: str(v) for k, v in extra.items()})
        cmd = self.program(name)
        cg_prefix = os.path.join(self.work, tag + ".cg")
        if callgrind:
            cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + cg_prefix + ".%p",
                   "--dump-instr=no", "--dump-line=no", "--compress-strings=no"] + cmd
        with open(os.path.join(self.log_dir, tag + ".log"), "w") as log:
            t_exec = time.monotonic_ns()
            proc = subprocess.Popen(cmd, env=env, stdout=log, stderr=subprocess.STDOUT)
            try:
                proc.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
                sys.exit("bench: %s did not finish (see %s)" % (tag, log.name))
        lines = {}
        if os.path.exists(out):
            for line in open(out):
                parts = line.split()
                if parts:
                    lines[parts[0]] = parts[1:]
            shutil.copy(out, self.log_dir)
        if "first_frame_ns" not in lines:
            sys.exit("bench: %s showed no frame (see %s)" % (tag, os.path.join(self.log_dir, tag + ".log")))
        dumps = {}
        for path in glob.glob(cg_prefix + ".*"):
            trigger, total = None, None
            for line in open(path, errors="replace"):
                if line.startswith("desc: Trigger:"):
                    m = re.search(r"Client Request: (\w+)", line)
                    trigger = m.group(1) if m else "exit"
                elif line.startswith("summary:") or line.startswith("totals:"):
                    total = int(line.split()[1])
            if total is not None:
                dumps[trigger or "exit"] = total
            shutil.copy(path, self.log_dir)
        return lines, dumps, t_exec

    @staticmethod
    def phase(lines, name):
        v = lines[name]
        return {v[i]: float(v[i + 1]) for i in range(0, len(v) - 1, 2)}


def ratio(a, b):
    return a / b if b else float("nan")


def measure(b, args, fonts):
    """One table: every figure of the panel beside its floor, with the given font set-up (a dict
    of environment variables for the panel and for the floors)."""
    idle_ms = args.idle_ms
    lap = "RRRRRR"      # once round the ring, back to the home screen
    keys = lap * 2      # the first lap (every page's first visit, cold glyph caches) and a second
    key_ms = 1000
    settle = 12000      # long enough for the floor's clock to have drawn every digit
    step = lambda text: print("bench (%s): %s" % (fonts["name"], text), file=sys.stderr, flush=True)
    run = lambda name, mode, callgrind=False, **extra: b.run(
        name, mode, callgrind=callgrind, **dict(fonts["floor" if name != "panel" else "panel"], **extra))

    b.start_sim(still=False)
    step("warming up")
    for name in ("F0", "F1", "F2", "panel"):
        run(name, "first")

    step("exec -> first frame, %d runs each" % args.runs)
    walls = {"F0": [], "F2": [], "panel": []}
    for _ in range(args.runs):
        for name in walls:
            lines, _, t_exec = run(name, "first")
            walls[name].append((int(lines["first_frame_ns"][0]) - t_exec) / 1e6)
    w0, w2, wp = (statistics.median(walls[n]) for n in ("F0", "F2", "panel"))

    step("exec -> first frame under callgrind")
    i0 = run("F0", "first", callgrind=True)[1]["exit"]
    i2 = run("F2", "first", callgrind=True)[1]["exit"]
    ip = run("panel", "first", callgrind=True)[1]["exit"]

    # An idle rate is the instructions of the idle phase over the phase's own wall time (the probe
    # takes it between the two dumps, which are not part of it).
    rate = lambda lines, dumps, phase: dumps[phase] / (b.phase(lines, phase)["wall_ms"] / 1000)

    step("idle under callgrind, living simulator")
    lines, dumps, _ = run("F1", "run", callgrind=True, BENCH_SETTLE_MS=settle, BENCH_IDLE_MS=idle_ms)
    f1_rate = rate(lines, dumps, "idle")
    lines, dumps, _ = run("panel", "run", callgrind=True, BENCH_SETTLE_MS=settle, BENCH_IDLE_MS=idle_ms)
    living_rate = rate(lines, dumps, "idle")

    step("frames, living simulator")
    lines, _, _ = run("F1", "run", BENCH_GRAB=1, BENCH_SETTLE_MS=settle, BENCH_IDLE_MS=idle_ms)
    f1_frames = b.phase(lines, "idle")
    lines, _, _ = run("panel", "run", BENCH_GRAB=1, BENCH_SETTLE_MS=settle, BENCH_IDLE_MS=idle_ms)
    idle_frames = b.phase(lines, "idle")

    step("anonymous memory after 10 s, living simulator")
    mem = {}
    for name in ("F0", "F2", "panel"):
        lines, _, _ = run(name, "run", BENCH_MEMORY_MS=10000, BENCH_SETTLE_MS=100, BENCH_IDLE_MS=11000)
        mem[name] = float(lines["memory"][1]) / 1024

    b.start_sim(still=True)
    step("idle and two laps of the ring under callgrind, simulator held still")
    lines, dumps, _ = run("panel", "run", callgrind=True, BENCH_SETTLE_MS=settle, BENCH_IDLE_MS=idle_ms,
                          BENCH_KEYS=keys, BENCH_KEY_MS=key_ms)
    still_rate = rate(lines, dumps, "idle")
    ring = b.phase(lines, "ring")
    ring_net = (dumps["ring"] - still_rate * ring["wall_ms"] / 1000) / len(keys)
    ring_raw = dumps["ring"] / len(keys)

    step("frames of two laps of the ring, simulator held still")
    lines, _, _ = run("panel", "run", BENCH_GRAB=1, BENCH_SETTLE_MS=3000, BENCH_IDLE_MS=2000,
                      BENCH_KEYS=keys, BENCH_KEY_MS=key_ms)
    ring_frames = b.phase(lines, "ring")
    b.stop_sim()

    M = 1e6
    idle_s = idle_frames["wall_ms"] / 1000
    rows = [
        ("exec -> first frame, wall median", "F0 %.1f ms" % w0, "%.1f ms" % wp, ratio(wp, w0), "<= 1.6 x",
         ratio(wp, w0) <= 1.6),
        ("exec -> first frame, instructions", "F0 %.1f M" % (i0 / M), "%.1f M" % (ip / M), ratio(ip, i0), "<= 1.6 x",
         ratio(ip, i0) <= 1.6),
        ("idle instructions/s, home screen, living sim", "F1 %.3f M/s" % (f1_rate / M), "%.3f M/s" % (living_rate / M),
         ratio(living_rate, f1_rate), "<= 3.5 x", ratio(living_rate, f1_rate) <= 3.5),
        ("idle instructions/s, sim held still", "F1 %.3f M/s" % (f1_rate / M), "%.3f M/s" % (still_rate / M),
         ratio(still_rate, f1_rate), "<= 1.5 x", ratio(still_rate, f1_rate) <= 1.5),
        ("frames/s idle, living sim", "F1 %.1f/s" % (f1_frames["frames"] / (f1_frames["wall_ms"] / 1000)),
         "%.1f/s" % (idle_frames["frames"] / idle_s), None, "", None),
        ("frames that change no pixel, idle, living sim", "F1 %d of %d" % (f1_frames["unchanged"], f1_frames["frames"]),
         "%d of %d" % (idle_frames["unchanged"], idle_frames["frames"]), None, "0", idle_frames["unchanged"] == 0),
        ("one ring move (first two laps): frames (unchanged), native", "",
         "%.1f (%.1f)" % (ring_frames["frames"] / len(keys), ring_frames["unchanged"] / len(keys)), None, "0 unchanged",
         ring_frames["unchanged"] == 0),
        ("one ring move (first two laps): instructions above idle", "", "%.2f M (raw %.2f M)" % (ring_net / M, ring_raw / M),
         None, "<= 1.8 M", ring_net <= 1.8 * M),
        ("anonymous memory after 10 s", "F0 %.1f MB" % mem["F0"], "%.1f MB" % mem["panel"], ratio(mem["panel"], mem["F0"]),
         "<= 1.8 x", ratio(mem["panel"], mem["F0"]) <= 1.8),
    ]
    out = ["%s font set-up" % fonts["title"], "",
           "| measure | floor | panel | ratio | target | met |", "|---|---|---|---|---|---|"]
    for measure_name, floor, panel, r, target, met in rows:
        out.append("| %s | %s | %s | %s | %s | %s |" % (
            measure_name, floor, panel, "" if r is None else "%.2f x" % r, target,
            "" if met is None else ("yes" if met else "no")))
    out.append("")
    out.append("reference F2 (the panel's window and stack around F0's text): first frame %.1f ms"
               " (%.2f x F0), %.1f M instructions (%.2f x F0), %.1f MB after 10 s (%.2f x F0)"
               % (w2, ratio(w2, w0), i2 / M, ratio(i2, i0), mem["F2"], ratio(mem["F2"], mem["F0"])))
    for name in ("F0", "F2", "panel"):
        out.append("wall ms, %s: %s" % (name, " ".join("%.1f" % v for v in walls[name])))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="build directory (default: build)")
    parser.add_argument("--runs", type=int, default=9, help="start-up runs per program for the wall median")
    parser.add_argument("--idle-ms", type=int, default=10000, help="length of each idle phase")
    parser.add_argument("--log", help="keep every program's output and callgrind dump in this folder")
    args = parser.parse_args()
    if os.getpid() != 1 and not os.environ.get("CORVANE_BENCH_NAMESPACES"):
        sys.exit("bench: run me through scripts/bench.sh (private PID and IPC namespaces)")

    b = Bench(args)
    # The board has no system font and an empty font configuration: the panel draws with its own
    # font only, and the floors are given that font as their application font.
    empty_config = os.path.join(b.work, "fonts-empty.conf")
    with open(empty_config, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig></fontconfig>\n')
    board = {"FONTCONFIG_FILE": empty_config, "FONTCONFIG_PATH": b.work}
    app_font = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "res", "fonts", "UIFont.ttf")
    setups = [
        {"name": "desktop", "title": "Desktop (the machine's fonts and font configuration)", "panel": {}, "floor": {}},
        {"name": "board", "title": "Board (only the application font, an empty font configuration)",
         "panel": board, "floor": dict(board, FLOOR_APPLICATION_FONT=app_font)},
    ]
    tables = []
    try:
        for fonts in setups:
            tables.append(measure(b, args, fonts))
    finally:
        b.stop_sim()
    for table in tables:
        print()
        print("\n".join(table))
    print("logs and callgrind dumps: %s" % b.log_dir)


if __name__ == "__main__":
    main()
