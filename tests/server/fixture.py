"""What the server's tests and its load test share: recording short games, reading and
resealing replay files, starting servers and a PostgreSQL of their own, a small client."""

import concurrent.futures
import http.client
import json
import os
import pwd
import shutil
import socket
import ssl
import struct
import subprocess
import tempfile
import time
import urllib.parse

TEST_USER = "flagrunner-test"  # servers and PostgreSQL never run as root
START_TIMEOUT = 30


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def as_user():
    """The command prefix that runs a program as the unprivileged test user."""
    if os.geteuid() != 0:
        return []
    try:
        pwd.getpwnam(TEST_USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell",
                        "/usr/sbin/nologin", TEST_USER], check=True)
    return ["runuser", "-u", TEST_USER, "--"]


def give_to_user(path):
    if as_user():
        user = pwd.getpwnam(TEST_USER)
        os.chown(path, user.pw_uid, user.pw_gid)


class Workspace:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="flagrunner-server-test-")
        os.chmod(self.root, 0o755)
        self.processes = []

    def folder(self, name, for_user=False):
        path = os.path.join(self.root, name)
        os.makedirs(path, exist_ok=True)
        if for_user:
            give_to_user(path)
        return path

    def close(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        shutil.rmtree(self.root, ignore_errors=True)


# --- Replays ---------------------------------------------------------------------------------

def record_game(game, folder, index, extra=()):
    """One short game (the car left to itself, from the first round) to its game over."""
    data = os.path.join(folder, f"data-{index}")
    path = os.path.join(folder, f"game-{index}.replay")
    out = subprocess.run([game, "--headless", "--no-draw", "--scene", "Game", "--one-game",
                          "--record", path, "--data", data, *extra],
                         capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        raise RuntimeError(f"recording failed: {out.stderr}")
    shutil.rmtree(data, ignore_errors=True)
    return path


def record_games(game, folder, count):
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        paths = list(pool.map(lambda i: record_game(game, folder, i), range(count)))
    return [open(p, "rb").read() for p in paths]


def record_daily_games(game, folder, count):
    """Today's daily run, played `count` times on as many devices."""
    paths = [record_game(game, folder, i, ["--daily"]) for i in range(count)]
    return [open(p, "rb").read() for p in paths]


def replay_summary(game, path, folder):
    """The summary line the game itself prints for a replay played to its first game over."""
    out = subprocess.run([game, "--headless", "--no-draw", "--one-game", "--replay", path,
                          "--data", folder], capture_output=True, text=True, timeout=120)
    line = out.stdout.strip().splitlines()[-1]
    return dict(item.split("=") for item in line.split()[1:])


def fnv1a(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def reseal(body):
    """The bytes with a checksum that fits them."""
    return body + struct.pack("<I", fnv1a(body))


class Replay:
    """The fields of a replay file that the tests change, by their places in the file."""

    def __init__(self, data):
        self.data = bytearray(data)
        at = 12
        (build_length,) = struct.unpack_from("<H", data, at)
        self.build_at = at
        at += 2 + build_length + 24
        (scene_length,) = struct.unpack_from("<H", data, at)
        at += 2 + scene_length + 5
        (readings,) = struct.unpack_from("<Q", data, at)
        self.readings_at, self.readings = at + 8, readings
        at += 8 + 8 * readings
        (self.frame_count,) = struct.unpack_from("<Q", data, at)
        self.frames_at = at + 8
        self.ending_at = self.frames_at + 4 * self.frame_count

    def set_frame(self, index, after_input, at_frame_end):
        struct.pack_into("<HH", self.data, self.frames_at + 4 * index, after_input, at_frame_end)

    def frame(self, index):
        return struct.unpack_from("<HH", self.data, self.frames_at + 4 * index)

    def set_claimed_score(self, score):
        struct.pack_into("<i", self.data, self.ending_at, score)

    def with_build(self, name):
        head = bytes(self.data[:self.build_at])
        (old,) = struct.unpack_from("<H", self.data, self.build_at)
        tail = bytes(self.data[self.build_at + 2 + old:-4])
        encoded = name.encode()
        return reseal(head + struct.pack("<H", len(encoded)) + encoded + tail)

    def sealed(self):
        return reseal(bytes(self.data[:-4]))

    def reading(self, index):
        return struct.unpack_from("<q", self.data, self.readings_at + 8 * index)[0]

    def set_reading(self, index, ticks):
        struct.pack_into("<q", self.data, self.readings_at + 8 * index, ticks)

    def frames(self):
        return [self.frame(i) for i in range(self.frame_count)]

    def with_frames(self, frames):
        """The same file with other frames (the ending's frame count to match)."""
        head = bytes(self.data[:self.frames_at - 8])
        body = b"".join(struct.pack("<HH", *f) for f in frames)
        ending = bytes(self.data[self.ending_at:self.ending_at + 16])
        return reseal(head + struct.pack("<Q", len(frames)) + body + ending
                      + struct.pack("<q", len(frames)))


MENU_OPEN = 0x20


def menu_held(data, at, count, presses=0):
    """The game with the menu opened at frame `at` for `count` frames, `presses` held there."""
    r = Replay(data)
    frames = r.frames()
    a, e = frames[at]
    frames[at:at] = [(a | MENU_OPEN | presses, e | MENU_OPEN | presses)] * count
    return r.with_frames(frames)


def spliced(game, data, folder, share=0.6, presses=0x0004):
    """The game's first `share` of frames, then other presses to the game over that follows."""
    r = Replay(data)
    frames = r.frames()[:int(r.frame_count * share)] + [(presses, presses)] * 200_000
    path = os.path.join(folder, "splicing.replay")
    open(path, "wb").write(r.with_frames(frames))
    ended = replay_summary(game, path, os.path.join(folder, "splicing-data"))
    return r.with_frames(frames[:int(ended["frames"])])


# --- Servers ---------------------------------------------------------------------------------

def reachable_by_user(*paths):
    if not as_user():
        return True
    return subprocess.run([*as_user(), "test", "-r", paths[0], *sum((["-a", "-r", p]
                                                                     for p in paths[1:]), [])],
                          cwd="/").returncode == 0


def server_files(workspace, binary):
    """The server and the game's assets where the test user can read them: a checkout under a
    private folder (root's home, say) is copied into the workspace."""
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    assets = os.path.abspath(assets)
    if reachable_by_user(binary, os.path.join(assets, "Levels")):
        return binary, assets
    copy = os.path.join(workspace.root, "server-files")
    if not os.path.isdir(copy):
        os.makedirs(copy)
        shutil.copy2(binary, copy)
        shutil.copytree(assets, os.path.join(copy, "assets"))
    return os.path.join(copy, os.path.basename(binary)), os.path.join(copy, "assets")


class Server:
    def __init__(self, workspace, binary, name, db=None, extra=(), tls=False):
        self.port = free_port()
        self.tls = tls
        self.data = workspace.folder(name, for_user=True)
        binary, assets = server_files(workspace, binary)
        args = [*as_user(), binary, "--port", str(self.port), "--data", self.data,
                "--assets", assets, *extra]
        env = dict(os.environ)
        if db:
            env["FLAGRUNNER_DB_URL"] = db  # the address stays off the command line
        self.log = open(os.path.join(workspace.root, name + ".log"), "w")
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT, env=env)
        workspace.processes.append(self.process)
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            if self.process.poll() is not None:
                raise RuntimeError(f"{name} stopped: see {self.log.name}")
            try:
                if self.get("/api/build")[0] == 200:
                    break
            except OSError:
                pass
            if time.monotonic() > deadline:
                raise RuntimeError(f"{name} did not start")
            time.sleep(0.05)

    def stop(self):
        self.process.terminate()
        self.process.wait(30)

    def pid(self):
        """The server's own process (under runuser, its child)."""
        pid = self.process.pid
        if as_user():
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                pid = int(f.read().split()[0])
        return pid

    def resident_bytes(self):
        with open(f"/proc/{self.pid()}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) * 1024
        raise RuntimeError("no VmRSS")

    def log_text(self):
        self.log.flush()
        with open(self.log.name) as f:
            return f.read()

    def request(self, method, path, body=None, headers=None, timeout=120):
        if self.tls:
            c = http.client.HTTPSConnection("127.0.0.1", self.port, timeout=timeout,
                                            context=ssl._create_unverified_context())
        else:
            c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        try:
            c.request(method, path, body=body, headers=headers or {})
            r = c.getresponse()
            return r.status, r.read(), r.getheader("Content-Type", "")
        finally:
            c.close()

    def get(self, path, headers=None):
        status, body, kind = self.request("GET", path, headers=headers)
        return status, (json.loads(body) if "json" in kind else body)

    def post(self, path, replay):
        status, body, kind = self.request("POST", path, replay,
                                          {"Content-Type": "application/octet-stream"})
        return status, (json.loads(body) if "json" in kind else body)

    def submit(self, replay, initials="ABC"):
        status, body, _ = self.request(
            "POST", "/api/scores?" + urllib.parse.urlencode({"initials": initials}), replay,
            {"Content-Type": "application/octet-stream"})
        return status, json.loads(body)


class Postgres:
    """A PostgreSQL cluster of its own in a temporary folder, run as the test user."""

    def __init__(self, workspace):
        bin_dir = subprocess.run(["pg_config", "--bindir"], capture_output=True,
                                 text=True).stdout.strip()
        if not os.path.exists(os.path.join(bin_dir, "initdb")):
            bin_dir = sorted(d for d in os.listdir("/usr/lib/postgresql"))[-1]
            bin_dir = f"/usr/lib/postgresql/{bin_dir}/bin"
        self.bin = bin_dir
        self.user = as_user()
        self.dir = workspace.folder("pgdata", for_user=True)
        self.port = free_port()
        self.run("initdb", "-D", self.dir, "-A", "trust", "-U", "flagrunner", "--no-sync",
                 "-E", "UTF8")
        self.start()
        self.run("createdb", "-h", "127.0.0.1", "-p", str(self.port), "-U", "flagrunner",
                 "flagrunner")
        self.url = f"postgresql://flagrunner@127.0.0.1:{self.port}/flagrunner"

    def start(self):
        self.run("pg_ctl", "-D", self.dir, "-l", os.path.join(self.dir, "log"), "-w", "-o",
                 f"-p {self.port} -k {self.dir} -c listen_addresses=127.0.0.1 -c fsync=off",
                 "start")
        self.started = True

    def run(self, tool, *args):
        subprocess.run([*self.user, os.path.join(self.bin, tool), *args], check=True,
                       capture_output=True, cwd="/")

    def query(self, sql):
        out = subprocess.run([*self.user, os.path.join(self.bin, "psql"), "-h", "127.0.0.1",
                              "-p", str(self.port), "-U", "flagrunner", "-At", "-c", sql,
                              "flagrunner"], capture_output=True, text=True, check=True, cwd="/")
        return [line.split("|") for line in out.stdout.strip().splitlines()]

    def stop(self):
        if self.started:
            self.run("pg_ctl", "-D", self.dir, "-m", "fast", "-w", "stop")
            self.started = False
