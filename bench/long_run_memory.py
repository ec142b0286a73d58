#!/usr/bin/env python3
"""Peak memory of long headless drawn runs: does it stay flat as the game goes on?

  python3 bench/long_run_memory.py [--frames 36000,600000] [--cores 3,4] [--window 1920x1080]
                                   [--exe build/release/flagrunner]

Runs the real executable headless with the autopilot playing and every frame drawn
(`--headless --autoplay --frames N --window WxH`), one run per frame count, side by side, each
pinned with taskset to its own core of --cores when given (so that runs of different lengths see
the same machine), and prints each run's peak resident set (getrusage ru_maxrss) and the rise
from the shortest run to each longer one. 600,000 frames is close to three hours of game time.
Nothing is checked: the figures are for docs/benchmarks.md.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time


def start(exe, frames, window, core, data):
    cmd = [exe, "--headless", "--autoplay", "--frames", str(frames), "--window", window,
           "--data", data]
    if core:
        cmd = ["taskset", "-c", core, *cmd]
    return subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", default=os.path.join(here, "..", "build", "release", "flagrunner"))
    parser.add_argument("--frames", default="36000,600000")
    parser.add_argument("--cores", default="", help="one core a run, e.g. 3,4")
    parser.add_argument("--window", default="1920x1080")
    opts = parser.parse_args()
    if not os.access(opts.exe, os.X_OK):
        sys.exit(f"long_run_memory: no executable at {opts.exe} (build the release preset first)")
    counts = sorted(int(n) for n in opts.frames.split(",") if n)
    cores = [c for c in opts.cores.split(",") if c]
    if cores and len(cores) < len(counts):
        sys.exit("long_run_memory: give one core for each run")

    print(f"load average at start: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores; "
          f"{opts.window}, every frame drawn")
    with tempfile.TemporaryDirectory(prefix="flagrunner-long-run-") as data:
        began = time.perf_counter()
        runs = {}
        for i, frames in enumerate(counts):
            folder = os.path.join(data, str(frames))
            os.mkdir(folder)
            runs[frames] = start(opts.exe, frames, opts.window, cores[i] if cores else "", folder)
        peaks = {}
        for frames, proc in runs.items():
            _, status, usage = os.wait4(proc.pid, 0)
            if os.waitstatus_to_exitcode(status) != 0:
                sys.exit(f"long_run_memory: the {frames}-frame run exited with "
                         f"{os.waitstatus_to_exitcode(status)}")
            peaks[frames] = usage.ru_maxrss / 1024  # KiB on Linux
    print(f"load average at end: {os.getloadavg()[0]:.1f} "
          f"({time.perf_counter() - began:.0f} s)")
    print(f"{'drawn frames':>14}{'game time':>12}{'peak MB':>10}{'rise MB':>10}")
    first = peaks[counts[0]]
    for frames in counts:
        print(f"{frames:>14,}{frames / 60 / 3600:>10.1f} h{peaks[frames]:>10.1f}"
              f"{peaks[frames] - first:>+10.1f}")


if __name__ == "__main__":
    main()
