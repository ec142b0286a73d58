#!/usr/bin/env python3
"""The game in a real window beside a blank SDL2 window, under Xvfb, in one run.

  python3 bench/window_bench.py [--runs 5] [--play-seconds 8] [--pause-seconds 5]
                                [--sizes 1280x720,1920x1080] [--cores 4,5]
                                [--blank-renderer software|accelerated]
                                [--exe build/release/flagrunner]
                                [--blank build/release/flagrunner_blank_window]

Starts a private Xvfb display (installing xvfb and xdotool with apt if they are missing), then
for each run and window size starts the blank window and the game (round 1 with the autopilot
driving), one after the other, both pinned with taskset to --cores, and measures for each:

  first frame   from just before the spawn to the line "first frame of ... drawn"
  CPU playing   share of one core (all threads) over --play-seconds
  CPU paused    the same after Escape has opened the game's menu
  CPU minimised the same after the window has been minimised (the menu still open)
  peak memory   the resident set high-water mark (getrusage ru_maxrss)

The blank window draws with SDL's software renderer by default: the renderer the game picks on a
machine without a GPU (give --blank-renderer accelerated where the game draws with one). It has
no menu: its "paused" and "minimised" figures are its idle ones. Runs of the two are interleaved
so that a change in the machine's load falls on both. Prints each run and then the medians.
Nothing is checked: the figures are for docs/benchmarks.md.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

FIRST_FRAME = re.compile(r"first frame of (\S+) drawn")
SETTLE_SECONDS = 1.5  # after the first frame: the round's opening and the first caches
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def ensure_tools():
    needed = [p for p, exe in (("xvfb", "Xvfb"), ("xdotool", "xdotool")) if not shutil.which(exe)]
    if not needed:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-q"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-q", "--no-install-recommends", *needed],
                   check=True, env=env)


def start_display():
    """A free display number with Xvfb on it; returns (process, ':N')."""
    for number in range(90, 140):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        display = f":{number}"
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten",
                                 "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return xvfb, display
            if xvfb.poll() is not None:
                break
            time.sleep(0.05)
        xvfb.kill()
        xvfb.wait()
    sys.exit("window_bench: could not start Xvfb")


def cpu_seconds(pid):
    """CPU time of all the process's threads: to the nanosecond from the scheduler's counts
    (a paused game's share is below what /proc/PID/stat's 10 ms ticks can show)."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        return total / 1e9
    except (FileNotFoundError, ProcessLookupError):
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime, all threads


def cpu_share(pid, seconds):
    """Percent of one core used by `pid` over the next `seconds`."""
    c0, t0 = cpu_seconds(pid), time.perf_counter()
    time.sleep(seconds)
    return 100 * (cpu_seconds(pid) - c0) / (time.perf_counter() - t0)


def window_id(pid, env):
    for _ in range(100):
        found = subprocess.run(["xdotool", "search", "--pid", str(pid)], env=env,
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.05)
    return None


def measure(name, cmd, env, opts):
    if opts.cores:
        cmd = ["taskset", "-c", opts.cores, *cmd]
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True)
    first = threading.Event()
    seen = {}

    def read():
        for line in proc.stdout:
            if not first.is_set() and FIRST_FRAME.search(line):
                seen["ms"] = (time.perf_counter() - start) * 1000
                first.set()

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    if not first.wait(30):
        proc.kill()
        sys.exit(f"window_bench: {name} never logged its first frame")
    time.sleep(SETTLE_SECONDS)
    playing = cpu_share(proc.pid, opts.play_seconds)
    wid = window_id(proc.pid, env)
    if wid:
        subprocess.run(["xdotool", "windowactivate", "--sync", wid], env=env,
                       stderr=subprocess.DEVNULL)
        subprocess.run(["xdotool", "key", "--window", wid, "Escape"], env=env)
    time.sleep(0.5)
    paused = cpu_share(proc.pid, opts.pause_seconds)
    if wid:
        subprocess.run(["xdotool", "windowminimize", "--sync", wid], env=env,
                       stderr=subprocess.DEVNULL, timeout=5)
    time.sleep(0.5)
    minimised = cpu_share(proc.pid, opts.pause_seconds)
    proc.terminate()
    try:
        _, _, usage = os.wait4(proc.pid, 0)
    except ChildProcessError:
        usage = None
    reader.join(2)
    peak = usage.ru_maxrss / 1024 if usage else float("nan")
    return {"first": seen["ms"], "playing": playing, "paused": paused, "minimised": minimised,
            "peak": peak}


def report(label, results):
    med = {name: {k: statistics.median(r[k] for r in rs) for k in rs[0]}
           for name, rs in results.items()}
    b, g = med["blank"], med["game"]

    def ratio(a, c):
        return f"{a / c:>15.2f}x" if c else f"{'-':>16}"
    print(f"\n{label}: medians of {len(results['game'])} runs")
    print(f"{'figure':<22}{'game':>10}{'blank':>10}{'game vs blank':>16}")
    for key, name in (("playing", "CPU playing %"), ("paused", "CPU paused %"),
                      ("minimised", "CPU minimised %")):
        print(f"{name:<22}{g[key]:>10.2f}{b[key]:>10.2f}{ratio(g[key], b[key])}")
    print(f"{'first frame ms':<22}{g['first']:>10.0f}{b['first']:>10.0f}"
          f"{g['first'] - b['first']:>+15.0f}ms")
    print(f"{'peak memory MB':<22}{g['peak']:>10.1f}{b['peak']:>10.1f}"
          f"{g['peak'] - b['peak']:>+15.1f}MB")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = os.path.join(here, "..", "build", "release")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", default=os.path.join(build, "flagrunner"))
    parser.add_argument("--blank", default=os.path.join(build, "flagrunner_blank_window"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--play-seconds", type=float, default=8)
    parser.add_argument("--pause-seconds", type=float, default=5)
    parser.add_argument("--sizes", default="1280x720,1920x1080")
    parser.add_argument("--cores", default="", help="taskset's core list, e.g. 4,5")
    parser.add_argument("--blank-renderer", choices=("software", "accelerated"),
                        default="software")
    opts = parser.parse_args()
    for exe in (opts.exe, opts.blank):
        if not os.access(exe, os.X_OK):
            sys.exit(f"window_bench: no executable at {exe} (build the release preset first)")
    ensure_tools()

    sizes = [s for s in opts.sizes.split(",") if s]
    blank_extra = ["--software"] if opts.blank_renderer == "software" else []
    xvfb, display = start_display()
    results = {size: {"blank": [], "game": []} for size in sizes}
    try:
        with tempfile.TemporaryDirectory(prefix="flagrunner-window-bench-") as data:
            env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
            env.pop("SDL_VIDEODRIVER", None)
            print(f"load average at start: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores; "
                  f"pinned to {opts.cores or 'no cores'}; blank: {opts.blank_renderer}")
            print(f"{'run':<5}{'size':<11}{'case':<7}{'first ms':>9}{'playing %':>11}"
                  f"{'paused %':>10}{'minimised %':>13}{'peak MB':>9}")
            for run in range(1, opts.runs + 1):
                for size in sizes:
                    cases = (("blank", [opts.blank, "--window", size, *blank_extra]),
                             ("game", [opts.exe, "--scene", "Game", "--autoplay", "--window",
                                       size, "--data", data]))
                    for name, cmd in cases:
                        r = measure(name, cmd, env, opts)
                        results[size][name].append(r)
                        print(f"{run:<5}{size:<11}{name:<7}{r['first']:>9.0f}"
                              f"{r['playing']:>11.2f}{r['paused']:>10.2f}"
                              f"{r['minimised']:>13.2f}{r['peak']:>9.1f}", flush=True)
            print(f"load average at end: {os.getloadavg()[0]:.1f}")
    finally:
        xvfb.terminate()
        xvfb.wait()
    for size in sizes:
        report(size, results[size])


if __name__ == "__main__":
    main()
