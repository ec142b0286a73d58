#!/usr/bin/env python3
"""Start-up time and peak memory of the real executable, headless.

  python3 bench/startup.py [--exe build/release/flagrunner] [--runs 10] [--play-frames 36000]

Times from process start (just before the spawn) to the moment the game logs its first drawn
frame ("first frame of <scene> drawn after N ms"), for the title scene and for round 1 (the
"Game" scene opened directly), and reports the game's own figure beside it. Peak memory is
the resident set high-water mark (getrusage ru_maxrss) of a headless run of --play-frames
logic frames with the autopilot playing (60 frames a second of game time).
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

FIRST_FRAME = re.compile(r"first frame of (\S+) drawn after (\d+) ms")


def run_once(exe, args, data_dir):
    env = dict(os.environ, FLAGRUNNER_DATA_DIR=data_dir)
    start = time.perf_counter()
    proc = subprocess.Popen([exe, *args], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            env=env, text=True)
    seen_ms = own_ms = None
    for line in proc.stderr:
        m = FIRST_FRAME.search(line)
        if m and seen_ms is None:
            seen_ms = (time.perf_counter() - start) * 1000
            own_ms = int(m.group(2))
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"startup: {exe} {' '.join(args)} exited with {os.waitstatus_to_exitcode(status)}")
    if seen_ms is None:
        sys.exit(f"startup: {exe} {' '.join(args)} never logged its first frame")
    return seen_ms, own_ms, usage.ru_maxrss / 1024  # ru_maxrss is in KiB on Linux


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", default=os.path.join(here, "..", "build", "release", "flagrunner"))
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--play-frames", type=int, default=36000)
    opts = parser.parse_args()
    if not os.access(opts.exe, os.X_OK):
        sys.exit(f"startup: no executable at {opts.exe} (build the release preset first)")

    with tempfile.TemporaryDirectory(prefix="flagrunner-startup-") as data:
        print(f"{'case':<28}{'median ms':>10}{'min ms':>9}{'max ms':>9}{'in-game ms':>12}")
        for name, args in (("first title frame", ["--headless", "--frames", "1"]),
                           ("first frame of round 1", ["--headless", "--scene", "Game", "--frames", "1"])):
            run_once(opts.exe, args, data)  # warm the file cache
            runs = [run_once(opts.exe, args, data) for _ in range(opts.runs)]
            seen = [r[0] for r in runs]
            own = statistics.median(r[1] for r in runs)
            print(f"{name:<28}{statistics.median(seen):>10.1f}{min(seen):>9.1f}{max(seen):>9.1f}{own:>12.0f}")
        play = ["--headless", "--autoplay", "--frames", str(opts.play_frames)]
        _, _, peak = run_once(opts.exe, play, data)
        print(f"peak memory in play: {peak:.1f} MB over {opts.play_frames} frames "
              f"({opts.play_frames / 60 / 60:.1f} minutes of game time, autopilot driving)")


if __name__ == "__main__":
    main()
