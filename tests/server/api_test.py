"""The leaderboard server end to end: real server processes on loopback, a real SQLite file and
a real PostgreSQL cluster started here, real replays recorded by the game.

    python3 tests/server/api_test.py BUILD_DIR
"""

import concurrent.futures
import gzip
import os
import re
import select
import socket
import sqlite3
import subprocess
import sys
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixture  # noqa: E402
import play_rules  # noqa: E402

QUEUED_GAMES = 200
SLOW_CONNECTIONS = 200
MIGRATION_GAMES = 60
TIMESTAMP = r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z"


def raw_connection(port, source="127.0.0.1"):
    s = socket.socket()
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    return s


def answer(s, timeout=30):
    """What the server sent before it closed the connection (or stopped for `timeout`)."""
    s.settimeout(timeout)
    data = b""
    try:
        while chunk := s.recv(65536):
            data += chunk
    except OSError:
        pass
    return data


class Suite:
    def __init__(self, build):
        self.game = os.path.join(build, "flagrunner")
        self.server_binary = os.path.join(build, "flagrunner-server")
        self.ws = fixture.Workspace()
        self.passed = self.failed = 0

    def check(self, name, fn):
        start = time.monotonic()
        try:
            fn()
            self.passed += 1
            print(f"ok   {name} ({time.monotonic() - start:.1f} s)", flush=True)
        except Exception:  # one failed check does not stop the others
            self.failed += 1
            print(f"FAIL {name}\n{traceback.format_exc()}", flush=True)

    def server(self, name, db=None, extra=()):
        # Every client here is one address: loopback.
        return fixture.Server(self.ws, self.server_binary, name, db,
                              ["--submit-rate", "100000", "--read-rate", "100000",
                               "--connections-per-address", "256", *extra])

    # --- One server against one store ---------------------------------------------------------

    def api(self, label, server, games):
        folder = self.ws.folder(label + "-files")

        def valid_replay_is_listed_with_the_servers_score():
            path = os.path.join(folder, "valid.replay")
            open(path, "wb").write(games[0])
            played = fixture.replay_summary(self.game, path, self.ws.folder(label + "-play"))
            status, body = server.submit(games[0], "ACE")
            assert status == 201, (status, body)
            assert body["score"] == int(played["score"]), (body, played)
            assert body["round"] == int(played["round"]) and body["initials"] == "ACE", body
            assert body["rank"] >= 1
            status, top = server.get("/api/scores?period=all&limit=10")
            assert status == 200 and any(
                r["id"] == body["id"] and r["score"] == body["score"] for r in top), top
            assert [r["score"] for r in top] == sorted((r["score"] for r in top), reverse=True)
            for period in ("day", "week"):
                status, rows = server.get(f"/api/scores?period={period}")
                assert status == 200 and any(r["id"] == body["id"] for r in rows), (period, rows)
            status, one = server.get(f"/api/scores/{body['id']}")
            assert status == 200 and one["rank"] == body["rank"], one
            assert one["frames"] == int(played["frames"]), (one, played)
            status, replay = server.get(f"/api/scores/{body['id']}/replay")
            assert status == 200 and replay == games[0]
            status, rank = server.get(f"/api/rank?score={body['score'] + 1}")
            assert status == 200 and rank["rank"] <= body["rank"], rank

        def claimed_score_counts_for_nothing():
            replay = fixture.Replay(games[1])
            replay.set_claimed_score(999_999)
            status, body = server.submit(replay.sealed())
            assert status == 201 and body["score"] < 999_999, (status, body)

        def changed_controls_score_as_they_really_play():
            replay = fixture.Replay(games[2])
            # Steer hard one way through the middle of the game.
            for i in range(replay.frame_count // 4, replay.frame_count // 2):
                after, end = replay.frame(i)
                replay.set_frame(i, after | 0x0004, end | 0x0004)
            tampered = replay.sealed()
            path = os.path.join(folder, "tampered.replay")
            open(path, "wb").write(tampered)
            played = fixture.replay_summary(self.game, path, self.ws.folder(label + "-play2"))
            status, body = server.submit(tampered)
            if status == 201:
                assert body["score"] == int(played["score"]), (body, played)
            else:  # it plays otherwise than recorded: refused, whatever the reason given
                assert status == 422 and body["error"], (status, body)

        def refusals_say_why_and_store_nothing():
            before = server.get("/api/scores?limit=100")[1]
            other = fixture.Replay(games[3]).with_build("0.0.1+another")
            cases = [
                ("garbage", b"hello, server", 400, "not a replay"),
                ("truncated", games[3][: len(games[3]) // 2], 400, "truncated"),
                ("cut by one byte", games[3][:-1], 400, "replay file"),
                ("another build", other, 422, "another build"),
                ("empty", b"", 400, "no replay"),
                ("already listed", games[0], 409, "already been submitted"),
            ]
            for what, data, want, says in cases:
                status, body = server.submit(data)
                assert status == want and says in body["error"], (what, status, body)
            for initials in ("ab", "ABCD", "abc", "A1C", "", "ÀBC"):
                status, body = server.submit(games[3], initials)
                assert status == 400 and "initials" in body["error"], (initials, status, body)
            after = server.get("/api/scores?limit=100")[1]
            assert after == before, "a refused submission was listed"

        def a_game_that_never_ends_is_refused():
            path = fixture.record_game(self.game, folder, "unfinished", ["--frames", "300"])
            status, body = server.submit(open(path, "rb").read())
            assert status == 422 and "game over" in body["error"], (status, body)

        def reads_check_their_arguments():
            for path, want in [("/api/scores?period=year", 400), ("/api/scores?limit=0", 400),
                               ("/api/scores?limit=101", 400), ("/api/scores?limit=x", 400),
                               ("/api/scores/999999", 404), ("/api/scores/abc/replay", 400),
                               ("/api/scores/999999/replay", 404), ("/api/rank?score=-1", 400)]:
                status, body = server.get(path)
                assert status == want and "error" in body, (path, status, body)
            status, page = server.get("/leaderboard")
            assert status == 200 and b"api/scores?limit=100" in page, status
            for method, path, allow in [("DELETE", "/api/scores", "GET, POST, HEAD"),
                                        ("POST", "/api/rank", "GET, HEAD"),
                                        ("PUT", "/api/scores/1", "GET, HEAD")]:
                status, body, _ = server.request(method, path, b"x" * 100)
                assert status == 405 and b"not allowed" in body, (method, path, status, body)
            c = raw_connection(server.port)
            c.sendall(b"POST /api/rank HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n")
            head = answer(c).split(b"\r\n\r\n")[0].decode()
            assert " 405 " in head and "Allow: GET, HEAD" in head, head

        for fn in (valid_replay_is_listed_with_the_servers_score, claimed_score_counts_for_nothing,
                   changed_controls_score_as_they_really_play, refusals_say_why_and_store_nothing,
                   a_game_that_never_ends_is_refused, reads_check_their_arguments):
            self.check(f"{label}: {fn.__name__.replace('_', ' ')}", fn)
        play_rules.add_checks(self, label, server, games)

    def rate_limit(self, games):
        server = fixture.Server(self.ws, self.server_binary, "limited",
                                extra=["--submit-rate", "1"])

        def submissions_past_the_burst_are_refused():
            statuses = [server.submit(b"not a replay")[0] for _ in range(12)]
            assert statuses[:10] == [400] * 10 and statuses[-1] == 429, statuses
            assert server.get("/api/scores")[0] == 200, "reads have their own budget"
            status, _, _ = server.request("POST", "/api/scores?initials=ABC", b"x",
                                          {"X-Forwarded-For": "203.0.113.9"})
            assert status == 429, "no proxy is trusted: a client cannot name itself anew"

        self.check("rate limit: submissions past the burst are refused",
                   submissions_past_the_burst_are_refused)

    def bounds(self, games):
        tight = self.server("bounded", extra=["--max-game-minutes", "0.25"])  # 900 frames
        # The cap's wall-clock bound is three times as long: a whole second's budget leaves that
        # bound room for the verifier's start and a busy machine's other work.
        slow = self.server("cpu-capped",
                           extra=["--cpu-seconds", "1", "--max-game-minutes", "1000"])
        folder = self.ws.folder("bounded-files")

        def verification_stays_within_its_caps():
            status, body = tight.submit(games[0])
            # Past the game-time cap, or past the size cap that follows from it.
            assert (status, "longer than this server verifies" in body["error"]) == (
                422, True) or (status == 413 and "too large" in body["error"]), (status, body)
            # A short file whose game runs past the frame cap.
            path = fixture.record_game(self.game, folder, "short", ["--frames", "900"])
            status, body = tight.submit(open(path, "rb").read())
            assert status == 422 and "game over" in body["error"], (status, body)
            assert tight.get("/api/scores")[1] == [], "nothing listed"
            status, body = tight.submit(b"\0" * (64 << 10))  # the cap: some 8 KB
            assert status == 413 and "too large" in body["error"], (status, body)
            # Nine hours with the menu open take over two CPU seconds to verify.
            status, body = slow.submit(fixture.menu_held(games[1], 100, 2_000_000))
            assert status == 422 and "cap of 1 CPU seconds" in body["error"], (status, body)
            assert slow.get("/api/scores")[1] == [], "nothing listed"

        self.check("bounds: verification stays within its caps",
                   verification_stays_within_its_caps)

    # --- Every transfer bounded ----------------------------------------------------------------

    def transfers(self, label, db=None):
        """Against one store, a server with the default caps and a short header deadline."""
        server = fixture.Server(self.ws, self.server_binary, label + "-bounded", db,
                                ["--submit-rate", "100000", "--read-rate", "100000",
                                 "--header-seconds", "2"])

        def bodies_are_refused_at_the_cap_however_they_come():
            server.get("/api/scores")
            before = server.resident_bytes()
            c = raw_connection(server.port)
            c.sendall(b"POST /api/scores?initials=ABC HTTP/1.1\r\nHost: x\r\n"
                      b"Content-Type: application/octet-stream\r\n"
                      b"Transfer-Encoding: chunked\r\n\r\n")
            chunk = b"%x\r\n%s\r\n" % (1 << 16, b"\0" * (1 << 16))
            sent = 0
            try:
                while sent < 1 << 30:  # a gigabyte, if the server read it all
                    c.sendall(chunk)
                    sent += 1 << 16
            except OSError:
                pass
            reply = answer(c)
            assert b" 413 " in reply.split(b"\r\n")[0] and b"too large" in reply, reply[:300]
            assert sent < 64 << 20, f"the server read {sent} bytes of it"
            grown = server.resident_bytes() - before
            assert grown < 32 << 20, f"the server grew by {grown} bytes"
            # A length past the cap is refused unread; a small gzip body that unpacks past it too.
            status, body, _ = server.request("POST", "/api/scores?initials=ABC", b"x" * 1000,
                                             {"Content-Length": str(1 << 30)})
            assert status == 413, (status, body)
            bomb = gzip.compress(b"\0" * (64 << 20))
            status, body, _ = server.request("POST", "/api/scores?initials=ABC", bomb,
                                             {"Content-Encoding": "gzip"})
            assert status == 413 and b"too large" in body, (status, body)
            assert server.get("/api/scores")[1] == [], "nothing listed"

        def slow_connections_from_one_address_leave_others_reads_alone():
            slow = []
            for _ in range(SLOW_CONNECTIONS):
                c = raw_connection(server.port, "127.0.0.2")
                c.sendall(b"GET /api/scores HTTP/1.1\r\nHost: ")  # and never the rest
                slow.append(c)
            # The bound the issue sets is 50 ms a read (bench/server_load.py measures it); this
            # margin holds on a loaded machine, and a server that gave every slow client a
            # thread would miss it by seconds.
            waits = []
            for _ in range(20):
                start = time.perf_counter()
                status, rows = server.get("/api/scores?limit=10")
                waits.append(time.perf_counter() - start)
                assert status == 200, (status, rows)
            assert max(waits) < 0.5, f"reads took up to {max(waits) * 1000:.0f} ms"
            # All but the address's share are turned away at once; the header deadline ends the
            # share's connections.
            deadline = time.monotonic() + 30
            answers = {}
            while len(answers) < len(slow) and time.monotonic() < deadline:
                ready, _, _ = select.select([c for c in slow if c not in answers], [], [], 1)
                for c in ready:
                    answers[c] = answer(c, 5)
            assert len(answers) == len(slow), f"{len(slow) - len(answers)} connections still open"
            turned_away = sum(1 for a in answers.values() if b" 503 " in a)
            assert turned_away >= SLOW_CONNECTIONS - 16, turned_away
            for c in slow:
                c.close()

        for fn in (bodies_are_refused_at_the_cap_however_they_come,
                   slow_connections_from_one_address_leave_others_reads_alone):
            self.check(f"{label}: {fn.__name__.replace('_', ' ')}", fn)
        server.stop()  # a verifier less on the shared queue

    # --- What an operator runs it with -----------------------------------------------------------

    def operations(self, sqlite_server, games):
        def logs_metrics_and_version_tell_what_happened():
            status, metrics = sqlite_server.get("/metrics")
            text = metrics.decode()
            assert status == 200, status
            accepted = re.search(r'^flagrunner_verifications_total\{verdict="accepted"\} (\d+)$',
                                 text, re.M)
            assert accepted and int(accepted.group(1)) >= 1, text
            assert re.search(r"^flagrunner_queue_depth 0$", text, re.M), text
            assert re.search(r"^flagrunner_verify_seconds_count [1-9]", text, re.M), text
            log = sqlite_server.log_text()
            assert re.search(rf"^{TIMESTAMP} accepted id=\d+ initials=ACE ", log, re.M), log[-2000:]
            assert re.search(rf'^{TIMESTAMP} refused status=409 .*reason="', log, re.M), log[-2000:]
            assert re.search(rf'^{TIMESTAMP} 127\.0\.0\.1 "GET /api/scores\?', log, re.M)
            out = subprocess.run([self.server_binary, "--version"], capture_output=True,
                                 text=True, check=True).stdout
            assert re.match(r"flagrunner-server \d+\.\d+\.\d+", out), out
            assert sqlite_server.get("/healthz") == (200, {"status": "ok"})

        def a_backup_of_a_running_server_holds_its_scores():
            copy = os.path.join(self.ws.folder("backup"), "copy.db")
            subprocess.run([self.server_binary, "backup", copy, "--data", sqlite_server.data],
                           check=True, capture_output=True)
            listed = sqlite_server.get("/api/scores?limit=100")[1]
            with sqlite3.connect(copy) as db:
                ids = {r[0] for r in db.execute("SELECT id FROM scores")}
                version = db.execute("PRAGMA user_version").fetchone()[0]
            assert listed and {r["id"] for r in listed} <= ids and version >= 1, (ids, version)

        def a_trusted_proxy_names_each_client():
            proxied = fixture.Server(self.ws, self.server_binary, "proxied",
                                     extra=["--read-rate", "1", "--trusted-proxy", "127.0.0.1"])
            def read(client):
                return proxied.get("/api/scores", {"X-Forwarded-For": client})[0]
            statuses = [read("203.0.113.1") for _ in range(11)]
            assert statuses[:10] == [200] * 10 and statuses[10] == 429, statuses
            assert read("203.0.113.2") == 200, "another client has a budget of its own"
            # Only the hop the trusted proxy added counts: a client cannot name itself anew.
            assert read("198.51.100.1, 203.0.113.1") == 429

        def https_with_the_operators_certificate():
            folder = self.ws.folder("tls", for_user=True)
            key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days",
                            "1", "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", cert],
                           check=True, capture_output=True)
            for path in (key, cert):
                fixture.give_to_user(path)
            secure = fixture.Server(self.ws, self.server_binary, "https",
                                    extra=["--tls-cert", cert, "--tls-key", key], tls=True)
            assert secure.get("/api/scores")[0] == 200
            status, body = secure.submit(games[0], "TLS")
            assert status in (201, 409), (status, body)

        def the_site_serves_its_own_files_only():
            site = self.ws.folder("site")
            for name, data in [("index.html", b"<p>game</p>"), ("game.0123456789ab.js", b"js" * 5000),
                               (".env", b"secret")]:
                open(os.path.join(site, name), "wb").write(data)
            open(os.path.join(site, "index.html.gz"), "wb").write(gzip.compress(b"<p>game</p>"))
            open(os.path.join(self.ws.root, "outside.txt"), "wb").write(b"outside")
            os.symlink(os.path.join(self.ws.root, "outside.txt"), os.path.join(site, "out.txt"))
            served = fixture.Server(self.ws, self.server_binary, "site", extra=["--site", site])
            status, body, kind = served.request("GET", "/")
            assert (status, body, kind) == (200, b"<p>game</p>", "text/html; charset=utf-8")
            status, body, _ = served.request("GET", "/game.0123456789ab.js")
            assert status == 200 and body == b"js" * 5000, (status, len(body))
            c = raw_connection(served.port)
            c.sendall(b"GET / HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n"
                      b"Connection: close\r\n\r\n")
            head, _, packed = answer(c).partition(b"\r\n\r\n")
            assert head.count(b"Content-Encoding: gzip") == 1, head
            assert gzip.decompress(packed) == b"<p>game</p>"
            for path in ("/.env", "/out.txt", "/../outside.txt", "/missing.js"):
                assert served.request("GET", path)[0] == 404, path
            assert served.request("POST", "/index.html", b"x")[0] == 405

        def verifiers_are_counted_from_the_cpu_mask():
            data = self.ws.folder("pinned", for_user=True)
            server = subprocess.Popen(
                [*fixture.as_user(), "taskset", "-c", "0", self.server_binary, "--port",
                 str(fixture.free_port()), "--data", data], stdout=subprocess.PIPE, text=True)
            try:
                banner = server.stdout.readline()
            finally:
                server.terminate()
                server.wait(30)
            assert "(SQLite, 1 verifier)" in banner, banner

        for fn in (logs_metrics_and_version_tell_what_happened, the_site_serves_its_own_files_only,
                   verifiers_are_counted_from_the_cpu_mask,
                   a_backup_of_a_running_server_holds_its_scores, a_trusted_proxy_names_each_client,
                   https_with_the_operators_certificate):
            self.check(f"operations: {fn.__name__.replace('_', ' ')}", fn)

    # --- Two servers sharing PostgreSQL -------------------------------------------------------

    def shared_queue(self, pg, games):
        a = self.server("pg-a", pg.url, ["--workers", "2"])
        b = self.server("pg-b", pg.url, ["--workers", "2"])
        self.api("postgresql", a, games)
        dailies = fixture.record_daily_games(self.game, self.ws.folder("pg-daily"), 2)
        self.daily("postgresql", a, dailies, games[-1])

        def two_servers_verify_each_submission_exactly_once():
            pg.query("DELETE FROM scores; DELETE FROM submissions; DELETE FROM game_marks; "
                     "DELETE FROM rank_counts;")
            batch = games[: QUEUED_GAMES]
            with concurrent.futures.ThreadPoolExecutor(32) as pool:
                results = list(pool.map(lambda g: a.submit(g), batch))
            assert all(s == 201 for s, _ in results), [r for r in results if r[0] != 201][:3]
            rows = pg.query("SELECT state, takes, split_part(verifier, '/', 1) FROM submissions")
            assert len(rows) == len(batch), len(rows)
            assert all(r[0] == "accepted" and r[1] == "1" for r in rows), rows[:5]
            processes = {r[2] for r in rows}
            assert len(processes) == 2, f"verified by {processes}"
            counts = pg.query("SELECT COUNT(*), COUNT(DISTINCT submission) FROM scores")
            assert counts == [[str(len(batch)), str(len(batch))]], counts
            status, top = b.get("/api/scores?limit=100")
            assert status == 200 and len(top) == 100
            # Listed at once by two servers, equal scores among them: each rank is its place.
            ranks = [a.get(f"/api/scores/{r['id']}")[1]["rank"] for r in top]
            assert ranks == list(range(1, 101)), ranks
            for r in top[::10]:
                at_least = int(pg.query(f"SELECT COUNT(*) FROM scores WHERE day IS NULL AND "
                                        f"score >= {r['score']}")[0][0])
                assert b.get(f"/api/rank?score={r['score']}")[1]["rank"] == 1 + at_least

        self.check(f"postgresql: two servers verify {QUEUED_GAMES} queued submissions once each",
                   two_servers_verify_each_submission_exactly_once)

        def a_migration_runs_while_a_peer_verifies():
            pg.query("DELETE FROM scores; DELETE FROM submissions; DELETE FROM game_marks; "
                     "DELETE FROM rank_counts;")
            latest = int(pg.query("SELECT version FROM schema_version")[0][0])
            pg.query(f"UPDATE schema_version SET version = {latest - 1}")  # one step behind
            with concurrent.futures.ThreadPoolExecutor(16) as pool:
                verdicts = [pool.submit(a.submit, g) for g in games[:MIGRATION_GAMES]]
                deadline = time.monotonic() + 60
                while not pg.query("SELECT 1 FROM pg_stat_activity WHERE state = 'idle in "
                                   "transaction' AND datname = 'flagrunner'"):
                    assert time.monotonic() < deadline, "no verification began"
                    time.sleep(0.005)
                c = self.server("pg-c", pg.url)  # migrates while a and b verify
                verifying = sum(1 for v in verdicts if not v.done())
                results = [v.result() for v in verdicts]
            assert all(s == 201 for s, _ in results), [r for r in results if r[0] != 201][:3]
            assert pg.query("SELECT version FROM schema_version") == [[str(latest)]]
            assert f"schema now at version {latest}" in c.log_text()
            assert c.get("/api/scores")[0] == 200 and a.get("/api/scores")[0] == 200
            print(f"     {verifying} of {MIGRATION_GAMES} games still to verify when it had "
                  "migrated", flush=True)

        def health_fails_while_the_database_is_down():
            assert a.get("/healthz") == (200, {"status": "ok"})
            pg.stop()
            status, body = a.get("/healthz")
            assert status == 503 and "database" in body["status"], (status, body)
            assert a.get("/api/build")[0] == 200, "the build is known without a database"
            pg.start()
            deadline = time.monotonic() + 30
            while a.get("/healthz")[0] != 200:
                assert time.monotonic() < deadline, "the server did not find its database again"
                time.sleep(0.1)

        for fn in (a_migration_runs_while_a_peer_verifies, health_fails_while_the_database_is_down):
            self.check(f"postgresql: {fn.__name__.replace('_', ' ')}", fn)

    # --- The daily runs' boards -----------------------------------------------------------------

    def daily(self, label, server, tapes, normal):
        import datetime
        today = datetime.datetime.now(datetime.timezone.utc).date()

        def day(offset):
            return (today + datetime.timedelta(days=offset)).isoformat()

        def a_daily_tape_goes_to_its_days_board_only():
            status, body = server.post(f"/api/daily/{day(0)}?initials=DAY", tapes[0])
            assert status == 201, (status, body)
            assert body["rank"] >= 1 and body["initials"] == "DAY", body
            status, board = server.get(f"/api/daily/{day(0)}?limit=10")
            assert status == 200 and any(r["id"] == body["id"] for r in board), board
            assert all(r["day"] == day(0) for r in board), board
            assert [r["score"] for r in board] == sorted((r["score"] for r in board), reverse=True)
            status, world = server.get("/api/scores?limit=100")
            assert status == 200 and all(r["id"] != body["id"] for r in world), world
            status, one = server.get(f"/api/scores/{body['id']}")
            assert status == 200 and one["day"] == day(0) and one["rank"] == body["rank"], one
            status, replay = server.get(f"/api/scores/{body['id']}/replay")
            assert status == 200 and replay == tapes[0], "the day's best can be watched"
            status, other = server.get(f"/api/daily/{day(-1)}")
            assert status == 200 and all(r["id"] != body["id"] for r in other), other

        def a_second_run_is_ranked_on_the_same_board():
            status, body = server.post(f"/api/daily/{day(0)}?initials=TWO", tapes[1])
            assert status in (201, 409), (status, body)  # the same game twice is listed once
            status, board = server.get(f"/api/daily/{day(0)}")
            assert status == 200 and len(board) >= 1
            ranks = [server.get(f"/api/scores/{r['id']}")[1]["rank"] for r in board]
            assert ranks == list(range(1, len(board) + 1)), ranks

        def refused_when_not_the_days_run_or_out_of_time():
            cases = [
                (f"/api/daily/{day(-1)}?initials=ABC", tapes[0], 422, "not the daily run of"),
                (f"/api/daily/{day(1)}?initials=ABC", tapes[0], 422, "has not begun"),
                (f"/api/daily/{day(-3)}?initials=ABC", tapes[0], 422, "closed 36 hours"),
                (f"/api/daily/{day(0)}?initials=ABC", normal, 422, "not the daily run of"),
                ("/api/scores?initials=ABC", tapes[0], 422, "goes to /api/daily/"),
                ("/api/daily/2027-02-30?initials=ABC", tapes[0], 400, "YYYY-MM-DD"),
            ]
            for path, tape, want, why in cases:
                status, body = server.post(path, tape)
                assert status == want and why in body.get("error", ""), (path, status, body)

        self.check(f"{label}: a daily run is listed on its day's board, never the world's",
                   a_daily_tape_goes_to_its_days_board_only)
        self.check(f"{label}: the day's board ranks its runs",
                   a_second_run_is_ranked_on_the_same_board)
        self.check(f"{label}: a tape of another day, a late one, a normal game are refused",
                   refused_when_not_the_days_run_or_out_of_time)

    def run(self):
        try:
            games = fixture.record_games(self.game, self.ws.folder("games"), QUEUED_GAMES + 4)
            extra = games[QUEUED_GAMES:]
            dailies = fixture.record_daily_games(self.game, self.ws.folder("daily"), 2)
            sqlite = self.server("sqlite")
            self.api("sqlite", sqlite, extra)
            self.daily("sqlite", sqlite, dailies, extra[0])
            self.rate_limit(extra)
            self.bounds(extra)
            self.transfers("sqlite")
            self.operations(sqlite, extra)
            pg = fixture.Postgres(self.ws)
            try:
                self.transfers("postgresql", pg.url)
                self.shared_queue(pg, games)
            finally:
                pg.stop()
        finally:
            self.ws.close()
        print(f"{self.passed} passed, {self.failed} failed")
        return 0 if self.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(Suite(sys.argv[1] if len(sys.argv) > 1 else "build/release").run())
