"""What the world board accepts: a person's game at the game's own rates, listed once by what it
does (whatever bytes it comes in), and the server's own faults answered as its own."""

import http.client
import os
import signal
import subprocess
import threading
import time

import fixture

AUTOPILOT_MARK, UNUSED_BIT, PAD_SCHEME, DEMO_PLAYING = 0x4000, 0x8000, 0x0200, 0x2000
SMOKE, UP = 0x0010, 0x0004
LONG_GAME = 220_000  # frames: past the hour the server used to cap games at


def with_bits(data, bits):
    r = fixture.Replay(data)
    for i in range(r.frame_count):
        a, e = r.frame(i)
        r.set_frame(i, a | bits, e | bits)
    return r.sealed()


def without_bits(data, bits):
    r = fixture.Replay(data)
    for i in range(r.frame_count):
        a, e = r.frame(i)
        r.set_frame(i, a & ~bits, e & ~bits)
    return r.sealed()


def clock_high_bits(data, k):
    r = fixture.Replay(data)
    for i in range(r.readings):
        r.set_reading(i, r.reading(i) + k * (1 << 32))
    return r.sealed()


def verifier_of(server):
    """The pid of the verifier playing a replay for `server`, if one is running."""
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            argv = open(f"/proc/{name}/cmdline", "rb").read().split(b"\0")
        except OSError:
            continue
        if b"--verify-replay" in argv and any(a.startswith(server.data.encode()) for a in argv):
            return int(name)
    return None


def add_checks(suite, label, server, games):
    folder = suite.ws.folder(label + "-play-files")
    game = suite.game

    def record(name, extra):
        return open(fixture.record_game(game, folder, name, extra), "rb").read()

    def refused(data, status, says):
        got, body = server.submit(data)
        assert got == status and says in body["error"], (status, says, got, body)
        return body

    def only_the_games_own_rates():
        for extra in (["--physics-rate", "1000"], ["--logic-rate", "120"]):
            refused(record("rates" + extra[1], extra), 422, "the game's own 60 and 66")

    def the_autopilots_play_is_refused():
        autopilot = record("autopilot", ["--autoplay"])
        refused(autopilot, 422, "autopilot")
        # Its marks taken off, the server knows its play by playing the autopilot beside it.
        refused(without_bits(autopilot, AUTOPILOT_MARK), 422, "autopilot")

    def spliced_copy(listed):
        # Whether the new ending is short enough depends on the game: the first splice whose
        # shared part is well past half of it.
        frames = fixture.Replay(listed).frame_count
        for share in (0.7, 0.8, 0.9):
            for presses in (UP, 0x0001, 0x0002, 0x0008):
                copy = fixture.spliced(game, listed, folder, share, presses)
                if fixture.Replay(copy).frame_count * 0.625 <= frames * share:
                    return copy
        raise AssertionError("every splice outlived the game it copies")

    def each_copy_of_a_listed_game_is_refused():
        listed = games[0]  # listed by the first check
        status, rows = server.get("/api/scores?limit=100")
        held = fixture.menu_held(listed, 900, 300)
        for what, copy, status, says in [
            ("clock readings + 2^32", clock_high_bits(listed, 1), 409, "already been submitted"),
            ("clock readings + 7 x 2^32", clock_high_bits(listed, 7), 409, "already"),
            ("the pad scheme's bit", with_bits(listed, PAD_SCHEME), 409, "already"),
            ("the demo's bit", with_bits(listed, DEMO_PLAYING), 409, "already"),
            ("the menu opened", held, 409, "already"),
            ("presses while the menu holds the game",
             fixture.menu_held(listed, 900, 300, SMOKE | UP), 409, "already"),
            ("a bit no build sets", with_bits(listed, UNUSED_BIT), 422, "control bits"),
            ("spliced onto another ending", spliced_copy(listed), 409,
             "for more than its first half"),
        ]:
            got, body = server.submit(copy, "CPY")
            assert got == status and says in body["error"], (what, got, body)
        assert server.get("/api/scores?limit=100")[1] == rows, "a copy was listed"

    def a_long_honest_game_is_accepted():
        # An hour and more with the menu open, then the game: the length refuses nothing the
        # CPU cap can verify.
        long = fixture.menu_held(games[3], 100, LONG_GAME)
        status, body = server.submit(long, "LNG")
        assert status == 201, (status, body)
        assert server.get(f"/api/scores/{body['id']}")[1]["frames"] > 216_000

    def a_killed_or_crashed_verifier_is_the_servers_fault():
        slow = fixture.menu_held(games[2], 100, 2 * LONG_GAME)
        # Killed as the out-of-memory killer does, or crashed.
        for sig in (signal.SIGKILL, signal.SIGSEGV):
            answer = {}

            def submit():
                c = http.client.HTTPConnection("127.0.0.1", server.port, timeout=120)
                c.request("POST", "/api/scores?initials=KIL", slow,
                          {"Content-Type": "application/octet-stream"})
                r = c.getresponse()
                answer.update(status=r.status, retry=r.getheader("Retry-After"), body=r.read())
                c.close()

            sender = threading.Thread(target=submit)
            sender.start()
            deadline = time.monotonic() + 60
            pid = None
            while pid is None and time.monotonic() < deadline and sender.is_alive():
                pid = verifier_of(server)
            assert pid, "no verifier was seen"
            os.kill(pid, sig)
            sender.join()
            assert answer["status"] == 503 and int(answer["retry"]) > 0, (sig, answer)
        # Sent again, it is verified and listed: nothing of it was held against it.
        status, body = server.submit(slow, "KIL")
        assert status == 201, (status, body)

    for fn in (only_the_games_own_rates, the_autopilots_play_is_refused,
               each_copy_of_a_listed_game_is_refused, a_long_honest_game_is_accepted,
               a_killed_or_crashed_verifier_is_the_servers_fault):
        suite.check(f"{label}: {fn.__name__.replace('_', ' ')}", fn)
