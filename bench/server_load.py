#!/usr/bin/env python3
"""Load on the leaderboard server over loopback: clients submit real games while others read
the top 10 and ranks, on a board of a million listed games, with slow clients holding
connections from another address; the figures say how fast replays are verified and how long a
read waits.

  python3 bench/server_load.py [--build build/release] [--listed 1000000] [--games 120]
                               [--submitters 16] [--readers 8] [--workers 2] [--seconds 120]
                               [--slow-connections 200] [--postgresql]

The listed games are written straight into a database that stands at the schema's step before
ranks were counted (SQLite: made with the steps of the server's own schema file; PostgreSQL: made
by the server, then set back to that step), and the server takes the later steps itself when it
starts, as it would on upgrading a board of that size. Bounded in count and time: each game is
submitted once, and the run stops when all are done or after --seconds, whichever is first.
Verifications per second per core are the verified games over the CPU time the server and its
verifying children used (so they do not depend on how many cores the machine has); reads are
timed only while submissions are in flight.
"""
import argparse
import concurrent.futures
import os
import random
import re
import select
import socket
import sqlite3
import statistics
import subprocess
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


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCHEMA_FILES = {"sqlite": "src/server/sqlite_schema.cpp",
                "postgresql": "src/server/postgres_schema.cpp"}


def schema_steps(store):
    """The server's own schema steps for `store`, as its source holds them: {version: sql}."""
    with open(os.path.join(ROOT, SCHEMA_FILES[store])) as f:
        text = f.read()
    steps = re.findall(r'\{(\d+), "[^"]*", R"sql\((.*?)\)sql"\}', text, re.S)
    if not steps:
        sys.exit(f"no schema steps found in {SCHEMA_FILES[store]}")
    return {int(version): sql for version, sql in steps}


def before_ranks(steps):
    """The last step before the one that counts ranks by prefix (see src/server/boards.h): the
    listed games go in there, and the server builds their ties and counts as it upgrades."""
    return min(v for v, sql in steps.items() if "rank_counts" in sql) - 1


def listed_rows(count, now):
    """Games as a board of `count` would hold them: scores spread as players' are (most low,
    a few high, many equal), sent over the last week."""
    rng = random.Random(1)
    for i in range(1, count + 1):
        score = int(rng.paretovariate(1.2) * 500) // 10 * 10
        at = now - rng.randrange(7 * 86400)
        yield (i, "AAA", score, 1 + score // 5000, 3600, at, None, f"seed-{i}", b"seed")


LISTED_COLUMNS = "id, initials, score, round, frames, at, submission, replay_hash, replay"


def seed_sqlite(path, count):
    steps = schema_steps("sqlite")
    version = before_ranks(steps)
    db = sqlite3.connect(path)
    for v in sorted(steps):
        if v <= version:
            db.executescript(steps[v])
    db.execute(f"PRAGMA user_version = {version}")
    db.executemany(f"INSERT INTO scores ({LISTED_COLUMNS}) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   listed_rows(count, int(time.time())))
    db.commit()
    db.close()
    fixture.give_to_user(path)


def seed_postgres(pg, count):
    """Into the database a server made: then back to the step before ranks, whose later steps
    are written to be taken again."""
    path = os.path.join(pg.dir, "..", "listed.tsv")
    with open(path, "w") as f:
        for r in listed_rows(count, int(time.time())):
            f.write("\t".join("\\N" if v is None else ("\\x7365656" + "4" if isinstance(v, bytes)
                                                        else str(v)) for v in r) + "\n")
    fixture.give_to_user(path)
    pg.query(f"COPY scores ({LISTED_COLUMNS}) FROM '{os.path.abspath(path)}'")
    version = before_ranks(schema_steps("postgresql"))
    pg.query(f"SELECT setval('scores_id_seq', {count}); "
             f"UPDATE schema_version SET version = {version}")


def percentile(values, p):
    ms = sorted(x * 1000 for x in values)
    return ms[min(len(ms) - 1, int(len(ms) * p))] if ms else float("nan")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build/release")
    ap.add_argument("--listed", type=int, default=1_000_000)
    ap.add_argument("--games", type=int, default=120)
    ap.add_argument("--submitters", type=int, default=16)
    ap.add_argument("--readers", type=int, default=8)
    ap.add_argument("--workers", type=int, default=2)
    ap.add_argument("--seconds", type=float, default=120)
    ap.add_argument("--slow-connections", type=int, default=200)
    ap.add_argument("--postgresql", action="store_true")
    args = ap.parse_args()

    ws = fixture.Workspace()
    pg = None
    try:
        print(f"recording {args.games} short games...", flush=True)
        games = fixture.record_games(os.path.join(args.build, "flagrunner"),
                                     ws.folder("games"), args.games)
        binary = os.path.join(args.build, "flagrunner-server")
        extra = ["--workers", str(args.workers), "--submit-rate", "1e6", "--read-rate", "1e6",
                 "--connections-per-address", "32"]
        db = None
        started = time.monotonic()
        if args.postgresql:
            pg = fixture.Postgres(ws)
            db = pg.url
            fixture.Server(ws, binary, "load", db, extra).stop()  # the schema, from a server
            seed_postgres(pg, args.listed)
        else:
            seed_sqlite(os.path.join(ws.folder("load", for_user=True), "scores.db"), args.listed)
        print(f"listed {args.listed} games in {time.monotonic() - started:.0f} s", flush=True)
        started = time.monotonic()
        fixture.START_TIMEOUT = max(fixture.START_TIMEOUT, 600)  # it counts a board's ranks
        server = fixture.Server(ws, binary, "load", db, extra)
        print(f"the server took the schema's later steps and started in "
              f"{time.monotonic() - started:.0f} s", flush=True)
        pid = server.pid()

        # Slow clients: a request begun and never finished, from another address; each one the
        # server turns away or times out comes back at once.
        def slow_client():
            c = socket.socket()
            c.bind(("127.0.0.2", 0))
            c.connect(("127.0.0.1", server.port))
            c.sendall(b"GET /api/scores HTTP/1.1\r\nHost: ")
            return c

        slow = [slow_client() for _ in range(args.slow_connections)]
        slowing = threading.Event()
        slowing.set()
        turned_away = [0]

        def keep_slowing():
            while slowing.is_set():
                time.sleep(0.05)  # the attacker's pace, and the GIL's share left to the readers
                ready, _, _ = select.select(slow, [], [], 0.2)
                for c in ready:
                    slow.remove(c)
                    c.close()
                    turned_away[0] += 1
                    slow.append(slow_client())

        slower = threading.Thread(target=keep_slowing)
        slower.start()

        deadline = time.monotonic() + args.seconds
        submitting = threading.Event()
        submitting.set()
        reads = {"top ten": [], "rank of a listed game": [], "rank of a score": []}
        statuses = []
        lock = threading.Lock()

        def submit(game):
            if time.monotonic() > deadline:
                return None
            return server.submit(game)[0]

        def read(seed):
            rng = random.Random(seed)
            kinds = list(reads)
            while submitting.is_set() and time.monotonic() < deadline:
                kind = kinds[rng.randrange(len(kinds))]
                path = ("/api/scores?period=all&limit=10" if kind == "top ten"
                        else f"/api/scores/{rng.randrange(1, args.listed + 1)}"
                        if kind == "rank of a listed game"
                        else f"/api/rank?score={rng.randrange(0, 50_000)}")
                start = time.perf_counter()
                status, _ = server.get(path)
                with lock:
                    reads[kind].append(time.perf_counter() - start)
                    statuses.append(status)

        cpu0, t0 = cpu_seconds(pid), time.monotonic()
        readers = [threading.Thread(target=read, args=(i,)) for i in range(args.readers)]
        for t in readers:
            t.start()
        with concurrent.futures.ThreadPoolExecutor(args.submitters) as pool:
            results = list(pool.map(submit, games))
        submitting.clear()
        for t in readers:
            t.join()
        wall = time.monotonic() - t0
        own, children = (b - a for a, b in zip(cpu0, cpu_seconds(pid)))
        slowing.clear()
        slower.join()
        for c in slow:
            c.close()

        verified = sum(1 for s in results if s == 201)
        others = sorted({s for s in results if s != 201}, key=str)
        print(f"cores: {os.cpu_count()}, verifier workers: {args.workers}, "
              f"submitters: {args.submitters}, readers: {args.readers}, "
              f"store: {'PostgreSQL' if pg else 'SQLite'}, listed: {args.listed}, "
              f"slow connections from another address: {args.slow_connections} "
              f"(turned away or timed out and opened again: {turned_away[0]})")
        print(f"verified {verified} of {len(games)} games in {wall:.1f} s "
              f"({verified / wall:.2f} a second); other answers: {others or 'none'}")
        print(f"CPU time: verifiers {children:.1f} s, server {own:.1f} s (requests, store); "
              f"{verified / max(children, 1e-9):.2f} verifications per second per core of "
              f"verifying, {verified / max(own + children, 1e-9):.2f} counting the server's own")
        for kind, times in reads.items():
            median = statistics.median(times) * 1000 if times else float("nan")
            print(f"{kind} reads while verifying: {len(times)}, median {median:.2f} ms, "
                  f"p99 {percentile(times, 0.99):.2f} ms, max {percentile(times, 1):.2f} ms")
        # One kept-alive connection, one read after another (a server without TCP_NODELAY takes
        # some 40 ms over every other one).
        import http.client
        c = http.client.HTTPConnection("127.0.0.1", server.port, timeout=30)
        kept = []
        for _ in range(50):
            start = time.perf_counter()
            c.request("GET", "/api/scores?period=all&limit=10")
            c.getresponse().read()
            kept.append(time.perf_counter() - start)
        c.close()
        print(f"50 reads on one kept-alive connection, after the load: median "
              f"{statistics.median(kept) * 1000:.2f} ms, max {max(kept) * 1000:.2f} ms")
        refused = {s: statuses.count(s) for s in sorted(set(statuses)) if s != 200}
        print(f"non-200 answers to reads: {refused or 'none'}")
    finally:
        if pg:
            pg.stop()
        ws.close()


if __name__ == "__main__":
    main()
