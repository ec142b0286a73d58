#!/usr/bin/env python3
"""Load on the leaderboard server over loopback: clients submit real games while others read
the top 10, and the figures say how fast replays are verified and how long a read waits.

  python3 bench/server_load.py [--build build/release] [--games 120] [--submitters 16]
                               [--readers 8] [--workers 2] [--seconds 120]

Bounded in count and time: each game is submitted once, and the run stops when all are done
or after --seconds, whichever is first. Verifications per second per core are the verified
games over the CPU time the server and its verifying children used (so they do not depend on
how many cores the machine has); reads are timed only while submissions are in flight.
"""
import argparse
import concurrent.futures
import os
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "server"))
import fixture  # noqa: E402


def cpu_seconds(pid):
    """User and system time of the server itself, and of the verifying children it has
    waited for."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks, (int(fields[13]) + int(fields[14])) / ticks


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build/release")
    ap.add_argument("--games", type=int, default=120)
    ap.add_argument("--submitters", type=int, default=16)
    ap.add_argument("--readers", type=int, default=8)
    ap.add_argument("--workers", type=int, default=2)
    ap.add_argument("--seconds", type=float, default=120)
    args = ap.parse_args()

    ws = fixture.Workspace()
    try:
        print(f"recording {args.games} short games...", flush=True)
        games = fixture.record_games(os.path.join(args.build, "flagrunner"),
                                     ws.folder("games"), args.games)
        server = fixture.Server(ws, os.path.join(args.build, "flagrunner-server"), "load",
                                extra=["--workers", str(args.workers), "--submit-rate", "1e6",
                                       "--read-rate", "1e6"])
        pid = server.process.pid
        if fixture.as_user():
            # runuser's child is the server.
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                pid = int(f.read().split()[0])
        deadline = time.monotonic() + args.seconds
        submitting = threading.Event()
        submitting.set()
        latencies, statuses = [], []
        lock = threading.Lock()

        def submit(game):
            if time.monotonic() > deadline:
                return None
            return server.submit(game)[0]

        def read():
            while submitting.is_set() and time.monotonic() < deadline:
                start = time.perf_counter()
                status, _ = server.get("/api/scores?period=all&limit=10")
                with lock:
                    latencies.append(time.perf_counter() - start)
                    statuses.append(status)

        cpu0, t0 = cpu_seconds(pid), time.monotonic()
        readers = [threading.Thread(target=read) for _ in range(args.readers)]
        for t in readers:
            t.start()
        with concurrent.futures.ThreadPoolExecutor(args.submitters) as pool:
            results = list(pool.map(submit, games))
        submitting.clear()
        for t in readers:
            t.join()
        wall = time.monotonic() - t0
        own, children = (b - a for a, b in zip(cpu0, cpu_seconds(pid)))

        verified = sum(1 for s in results if s == 201)
        others = sorted({s for s in results if s != 201}, key=str)
        ms = sorted(x * 1000 for x in latencies)
        p99 = ms[min(len(ms) - 1, int(len(ms) * 0.99))] if ms else float("nan")
        print(f"cores: {os.cpu_count()}, verifier workers: {args.workers}, "
              f"submitters: {args.submitters}, readers: {args.readers}")
        print(f"verified {verified} of {len(games)} games in {wall:.1f} s "
              f"({verified / wall:.2f} a second); other answers: {others or 'none'}")
        print(f"CPU time: verifiers {children:.1f} s, server {own:.1f} s (requests, store); "
              f"{verified / children:.2f} verifications per second per core of verifying, "
              f"{verified / (own + children):.2f} counting the server's own")
        median = statistics.median(ms) if ms else float("nan")
        print(f"top-10 reads while verifying: {len(ms)}, median {median:.2f} ms, "
              f"p99 {p99:.2f} ms, non-200 answers: {sum(1 for s in statuses if s != 200)}")
    finally:
        ws.close()


if __name__ == "__main__":
    main()
