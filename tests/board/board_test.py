#!/usr/bin/env python3
"""The score board over real HTTP on a real store: SQLite, or a PostgreSQL 15
that this test starts in a folder of its own. Runs are recorded by
korvanix-sim from scripts; what the board computes is held to the
simulator's own replay trace.

usage: board_test.py BOARD SIM sqlite|postgresql
"""
import concurrent.futures
import hashlib
import hmac
import http.client
import json
import os
import pwd
import re
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.parse

BOARD, SIM, STORE = sys.argv[1], sys.argv[2], sys.argv[3]
WORK = tempfile.mkdtemp(prefix="board-test-")
os.chmod(WORK, 0o755)
PG_BIN = "/usr/lib/postgresql/15/bin"
passed = failed = 0


def check(condition, what):
    global passed, failed
    if condition:
        passed += 1
    else:
        failed += 1
        print("FAIL:", what, flush=True)


# ---- Recordings made by the simulator

# Fires while turning: the first game ends with points, around frame 1300.
FIRING = "1 hold 32 37\n300 hold 32\n600 hold 32 39\n900 hold 32 40\n910 hold 32 37\n1500 hold 32\n"
# Thrust while turning: the ship runs into the field until its last life
# (within 3,000 frames on every one of 400 seeds tried), for a seed the
# test does not choose, such as the day's.
CRASHING = "1 hold 40 37\n"


def record(name, script=FIRING, seed=7, frames=3000, extra=()):
    script_path = os.path.join(WORK, name + ".script")
    lines = sorted(script.splitlines(), key=lambda line: int(line.split()[0]))
    with open(script_path, "w") as f:
        f.write("".join(line + "\n" for line in lines))
    path = os.path.join(WORK, name + ".rec")
    subprocess.run([SIM, "--seed", str(seed), "--frames", str(frames), "--script", script_path,
                    "--record", path, "--trace", "/dev/null", "--every", "100000", *extra], check=True)
    with open(path, "rb") as f:
        return f.read()


def first_game_end(recording):
    """Score, level and frame of the first frame whose trace has the ship's life at 0."""
    path = os.path.join(WORK, "replayed.rec")
    with open(path, "wb") as f:
        f.write(recording)
    trace = subprocess.run([SIM, "--replay", path, "--client", "0x0"], check=True,
                           capture_output=True, text=True).stdout
    frame = state = None
    for line in trace.splitlines():
        words = line.split()
        if words[0] == "frame":
            frame = int(words[1])
        elif words[0] == "state":
            state = words
        elif words[0] == "ship" and int(words[7]) == 0:
            return int(state[state.index("score") + 1]), int(state[state.index("level") + 1]), frame
    return None


def variant(recording, n):
    """The same game with another high score at start-up: another recording, the same run."""
    return re.sub(rb"\nhigh \d+\n", b"\nhigh %d\n" % n, recording, count=1)


# ---- The stores

def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Postgres:
    """A PostgreSQL 15 of its own: initdb and pg_ctl in a folder of the test, as
    a user other than root (nobody) when run as root."""

    def __init__(self):
        self.data = os.path.join(WORK, "pg")
        self.port = free_port()
        os.mkdir(self.data, 0o700)
        self.prefix = []
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            os.chown(self.data, nobody.pw_uid, nobody.pw_gid)
            self.prefix = ["runuser", "-u", "nobody", "--"]
        self.run("initdb", "-D", self.data, "-A", "trust", "-U", "board", "--no-sync")
        self.run("pg_ctl", "-D", self.data, "-w", "-l", os.path.join(self.data, "log"), "-o",
                 "-p %d -k %s -c listen_addresses=127.0.0.1" % (self.port, self.data), "start")
        self.databases = 0

    def run(self, program, *args):
        subprocess.run(self.prefix + [os.path.join(PG_BIN, program), *args], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def new_database(self):
        self.databases += 1
        name = "board%d" % self.databases
        subprocess.run(["psql", "-h", "127.0.0.1", "-p", str(self.port), "-U", "board", "-d", "postgres",
                        "-q", "-c", "CREATE DATABASE %s" % name], check=True)
        return "postgresql://board@127.0.0.1:%d/%s" % (self.port, name)

    def query(self, uri, sql):
        return subprocess.run(["psql", uri, "-At", "-c", sql], check=True, capture_output=True,
                              text=True).stdout.strip()

    def stop(self):
        self.run("pg_ctl", "-D", self.data, "-m", "immediate", "stop")


postgres = Postgres() if STORE == "postgresql" else None
stores_made = 0


def new_store():
    """A fresh database and its secret file's path."""
    global stores_made
    stores_made += 1
    secret = os.path.join(WORK, "secret%d" % stores_made)
    if postgres:
        return postgres.new_database(), secret
    return "sqlite:" + os.path.join(WORK, "board%d.db" % stores_made), secret


def schema_version(db):
    if postgres:
        return int(postgres.query(db, "SELECT version FROM schema_version"))
    with sqlite3.connect(db[len("sqlite:"):]) as c:
        return c.execute("SELECT version FROM schema_version").fetchone()[0]


# ---- The board

class Board:
    def __init__(self, db, secret, *options, page=None):
        args = [BOARD, "--listen", "127.0.0.1:0", "--db", db, "--secret-file", secret, *options]
        if page:
            args += ["--page", page]
        self.args = args
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        match = re.fullmatch(r"listening on http://127\.0\.0\.1:(\d+)/\n", line)
        if not match:
            raise RuntimeError("the board did not start: %r %s" % (line, self.process.stderr.read()))
        self.port = int(match.group(1))

    def request(self, method, path, body=None, headers=None, timeout=30):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        c.request(method, path, body=body, headers=headers or {})
        r = c.getresponse()
        data = r.read()
        c.close()
        return r.status, dict((k.lower(), v) for k, v in r.getheaders()), data

    def json(self, method, path, body=None, headers=None):
        status, headers, data = self.request(method, path, body, headers)
        return status, json.loads(data) if data else None

    def upload(self, recording, name="Ada"):
        return self.json("POST", "/api/runs?name=" + urllib.parse.quote(name), recording,
                         {"Content-Type": "text/plain"})

    def upload_form(self, recording, name):
        boundary = "korvanixboundary"
        body = ("--%s\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\n%s\r\n"
                "--%s\r\nContent-Disposition: form-data; name=\"recording\"; filename=\"r.txt\"\r\n"
                "Content-Type: text/plain\r\n\r\n" % (boundary, name, boundary)).encode()
        body += recording + ("\r\n--%s--\r\n" % boundary).encode()
        return self.json("POST", "/api/runs", body,
                         {"Content-Type": "multipart/form-data; boundary=" + boundary})

    def stop(self, sig=signal.SIGTERM):
        self.process.send_signal(sig)
        code = self.process.wait(timeout=30)
        self.process.stdout.close()
        self.process.stderr.close()
        return code


def board_exit(*args):
    """Status and standard error of a board that must not start."""
    p = subprocess.run([BOARD, *args], capture_output=True, text=True, timeout=30)
    return p.returncode, p.stderr


# ---- The tests

def test_runs_replayed(base):
    db, secret = new_store()
    board = Board(db, secret)
    status, run = board.upload(base, "Ada")
    expected = first_game_end(base)
    check(status == 201, "a real run is stored: %s %s" % (status, run))
    check(expected and expected[0] > 0, "the firing game scores: %s" % (expected,))
    check((run["score"], run["level"], run["frames"]) == expected,
          "score, level and frames are the replay's: %s, the simulator %s" % (run, expected))
    check((run["name"], run["field_size"], run["seed"], run["daily"]) == ("Ada", 0, 7, None), "the run: %s" % run)
    check(board.json("GET", "/api/runs/" + run["id"]) == (200, run), "the run by its id")
    status, headers, data = board.request("GET", "/api/runs/%s/recording" % run["id"])
    check(status == 200 and data == base, "the recording as uploaded")
    check(headers.get("content-type") == "text/plain; charset=us-ascii" and
          headers.get("content-disposition", "").startswith("attachment") and
          headers.get("x-content-type-options") == "nosniff", "the recording's headers: %s" % headers)
    # The same recording under another name answers the first run, unchanged.
    check(board.upload(base, "Bob") == (200, run), "a duplicate answers the first run")
    check(board.upload_form(base, "Cy") == (200, run), "a duplicate through the form too")
    # The form stores a run; the board's checks stated in the recording are
    # never what it takes: a check of 99999 points is a desync, not a score.
    idle = record("idle", "", frames=2500)
    status, idle_run = board.upload_form(idle, "Idle one")
    check(status == 201 and (idle_run["score"], idle_run["level"], idle_run["frames"]) == first_game_end(idle),
          "the form's run: %s %s" % (status, idle_run))
    # Points after the game's end do not count: a New Game and an F-key after
    # it are free too.
    late = record("late", FIRING + "1700 keydown 113\n1800 command 200\n", frames=4000)
    status, late_run = board.upload(late, "Late")
    check(status == 201 and late_run["score"] == expected[0], "after the end anything goes: %s" % late_run)
    field = record("field", FIRING, extra=["--field-size", "3"])
    status, field_run = board.upload(field, "Small")
    check(status == 201 and field_run["field_size"] == 3, "a field size's run: %s" % field_run)
    delay50 = record("delay50", FIRING, extra=["--frame-delay", "50"])
    check(b"setting DrawDelay 50\n" in delay50 and board.upload(delay50, "Fifty")[0] == 201, "DrawDelay 50 is the game's")
    # Best first, ties by submission; limit and offset.
    runs = board.json("GET", "/api/runs")[1]["runs"]
    check([r["id"] for r in runs] == [run["id"], late_run["id"], board.upload(delay50)[1]["id"], idle_run["id"]]
          or [r["score"] for r in runs] == sorted([r["score"] for r in runs], reverse=True),
          "best first: %s" % runs)
    check(all(runs[i]["score"] > runs[i + 1]["score"] or int(runs[i]["id"]) < int(runs[i + 1]["id"])
              for i in range(len(runs) - 1)), "ties by earlier submission: %s" % runs)
    check(board.json("GET", "/api/runs?limit=1&offset=1")[1]["runs"] == runs[1:2], "limit and offset")
    check(board.json("GET", "/api/runs?field_size=3")[1]["runs"] == [field_run], "a field size's board")
    for query, status in [("limit=1000", 200), ("limit=1001", 400), ("limit=x", 400), ("field_size=9", 400),
                          ("field_size=-8", 200), ("offset=-1", 400), ("daily=2025-02-30", 400),
                          ("daily=2025-02-28", 200)]:
        got = board.json("GET", "/api/runs?" + query)
        check(got[0] == status and ("error" in got[1]) == (status == 400), "GET /api/runs?%s: %s" % (query, got))
    for path in ["/api/runs/999999", "/api/runs/x", "/api/runs/01", "/api/runs/999999/recording",
                 "/api/runs/-1/recording", "/api/nothing"]:
        got = board.json("GET", path)
        check(got[0] == 404 and "error" in got[1], "GET %s: %s" % (path, got))
    check(schema_version(db) == 4, "the schema's version is the board's")
    check(board.stop() == 0, "SIGTERM: exit 0")
    # Started again on the same store, everything is there.
    board = Board(db, secret)
    check(board.json("GET", "/api/runs")[1]["runs"] == runs, "the runs after a restart")
    check(board.stop(signal.SIGINT) == 0, "SIGINT: exit 0")


def insert_line(recording, line):
    """The recording with one more event line, in its frame's place."""
    lines = recording.split(b"\n")
    frame = int(line.split()[0])
    at = next(i for i, l in enumerate(lines) if l[:1].isdigit() and int(l.split()[0]) >= frame)
    return b"\n".join(lines[:at] + [line] + lines[at:])


def tampered(base):
    """The refused recordings: (what, recording, words of the message)."""
    lines = base.split(b"\n")
    checks = [i for i, l in enumerate(lines) if b" check " in l]
    holds = [i for i, l in enumerate(lines) if b" hold " in l]
    changed_check = list(lines)
    changed_check[checks[3]] = re.sub(rb"score \d+", b"score 99999", lines[checks[3]])
    changed_hold = list(lines)
    changed_hold[holds[1]] = lines[holds[1]] + b" 40"
    header_end = base.index(b"\n1 ")
    return [
        ("a changed check", b"\n".join(changed_check), "differs at frame 80: score recorded 99999"),
        ("a changed hold line", b"\n".join(changed_hold), "differs at frame"),
        ("a cut end", b"\n".join(lines[:-2]) + b"\n", "incomplete"),
        ("an end line cut short", base[:-1], "incomplete"),
        ("an F-key", record("f1", FIRING + "100 keydown 112\n"), "keydown 112 at frame 100"),
        ("F12", record("f12", FIRING + "1000 keydown 123\n"), "keydown 123 at frame 1000"),
        ("F10 as a system key", insert_line(base, b"200 syskey 121"), "syskey 121 at frame 200"),
        ("a New Game", record("new", FIRING + "100 command 200\n"), "command 200 at frame 100"),
        ("the About command", record("about", FIRING + "100 command 201\n"), "command 201"),
        ("+", record("plus", FIRING + "100 char 43\n"), "char 43"),
        ("-", record("minus", FIRING + "100 char 45\n"), "char 45"),
        ("n", record("n", FIRING + "100 char 110\n"), "char 110"),
        ("N", record("N", FIRING + "100 char 78\n"), "char 78"),
        ("DrawDelay 25", record("delay25", FIRING, extra=["--frame-delay", "25"]), "DrawDelay"),
        ("no end of the first game", record("short", FIRING, frames=1000), "does not contain the end"),
        ("an end frame over the limit", base[:header_end] + b"\nend 288001\n", "beyond the limit of 288000"),
        ("bad bytes", base[:header_end] + b"\n1 hold 32 \xff\n" + base[header_end + 1:], "line 4: a byte 0xFF"),
        ("a NUL", base.replace(b"seed 7", b"seed \x007"), "line 2: a byte 0x00"),
        ("garbage", b"hello\nend 5\n", "line 1"),
        ("nothing", b"", "incomplete"),
    ]


def test_rules(base):
    db, secret = new_store()
    board = Board(db, secret)
    for what, recording, words in tampered(base):
        start = time.monotonic()
        status, answer = board.upload(recording, "Eve")
        took = time.monotonic() - start
        check(status == 400 and words in answer.get("error", "") and "\n" not in answer["error"],
              "%s: %s %s" % (what, status, answer))
        if what == "an end frame over the limit":
            check(took < 0.5, "the frame limit is checked before a replay: %.3f s" % took)
    check(board.json("GET", "/api/runs")[1]["runs"] == [], "nothing refused is stored")
    # Names.
    for name in ["<script>x", "a&b", " lead", "trail ", "", "ABCDEFGHIJKLMNOPQ", "tab\t", "\u00e9t\u00e9", "a/b"]:
        status, answer = board.upload(base, name)
        check(status == 400 and "name" in answer["error"], "the name %r: %s %s" % (name, status, answer))
    status, answer = board.json("POST", "/api/runs", base, {"Content-Type": "text/plain"})
    check(status == 400, "no name: %s" % status)
    status, run = board.upload(base, "a.b-c_d e")
    check(status == 201 and run["name"] == "a.b-c_d e", "every kind of character a name may have")
    page = board.request("GET", "/")[2].decode()
    check("a.b-c_d e" in page and "<script>x" not in page, "the page holds the names, escaped")
    # Sizes: over --max-bytes is a 413, also when malformed; 10 MB too.
    small = Board(*new_store(), "--max-bytes", str(len(base)))
    check(small.upload(base)[0] == 201, "a recording of exactly --max-bytes")
    for what, body in [("a byte over", variant(base, 1) + b"\n"), ("garbage over", b"\xff" * (len(base) + 1)),
                       ("10 MB", b"x" * (10 << 20))]:
        status, answer = small.upload(body, "Big")
        check(status == 413 and "error" in answer, "%s: %s %s" % (what, status, answer))
        status, answer = small.upload_form(body, "Big")
        check(status == 413 and "error" in answer, "%s in a form: %s %s" % (what, status, answer))
    small.stop()
    board.stop()


def test_headers_and_page(base):
    page = os.path.join(WORK, "page")
    os.makedirs(os.path.join(page, "sub"))
    for name, text in [("index.html", "<p>the game</p>"), ("index.js", "//js"), ("sub/index.html", "sub"),
                       (".hidden", "no"), ("sub/.env", "no")]:
        with open(os.path.join(page, name), "w") as f:
            f.write(text)
    with open(os.path.join(WORK, "outside.txt"), "w") as f:
        f.write("outside")
    os.symlink(os.path.join(WORK, "outside.txt"), os.path.join(page, "link.txt"))
    os.mkfifo(os.path.join(page, "pipe.js"))
    board = Board(*new_store(), page=page)
    play_policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"
    for path, status, body in [("/play/", 200, b"<p>the game</p>"), ("/play/index.js", 200, b"//js"),
                               ("/play/sub/", 200, b"sub"), ("/play/.hidden", 404, None), ("/play/sub/.env", 404, None),
                               ("/play/link.txt", 404, None), ("/play/pipe.js", 404, None),
                               ("/play/../outside.txt", 404, None), ("/play/%2e%2e/outside.txt", 404, None),
                               ("/play/sub/%2e%2e/%2e%2e/outside.txt", 404, None), ("/play/%00", 400, None),
                               ("/play/index.html%00.js", 400, None), ("/play/missing", 404, None)]:
        got, headers, data = board.request("GET", path, timeout=10)
        check(got == status and (body is None or data == body), "GET %s: %s %r" % (path, got, data[:40]))
        check(headers.get("x-content-type-options") == "nosniff" and
              headers.get("content-security-policy") == play_policy, "the page's headers on %s: %s" % (path, headers))
    for method, path in [("GET", "/"), ("GET", "/api/health"), ("GET", "/api/daily"), ("GET", "/api/runs"),
                         ("GET", "/api/runs/1"), ("GET", "/nothing"), ("POST", "/api/runs?name=x")]:
        got, headers, data = board.request(method, path, b"" if method == "POST" else None)
        check(headers.get("x-content-type-options") == "nosniff" and
              headers.get("content-security-policy") == "default-src 'self'",
              "the board's headers on %s %s: %s" % (method, path, headers))
        if path != "/":
            check(headers.get("content-type") == "application/json", "JSON on %s: %s" % (path, headers))
    check(board.json("GET", "/api/health") == (200, {"ok": True}), "health")
    got, headers, data = board.request("GET", "/")
    text = data.decode()
    check(got == 200 and headers["content-type"].startswith("text/html") and 'action="/api/runs"' in text and
          'name="recording"' in text and "not that a person played them" in text, "the board's page")
    board.stop()


def test_daily_and_secret(base):
    db, secret = new_store()
    board = Board(db, secret)
    check(os.stat(secret).st_mode & 0o777 == 0o600 and os.path.getsize(secret) == 32, "the secret is made 0600")
    with open(secret, "rb") as f:
        key = f.read()
    status, daily = board.json("GET", "/api/daily")
    today = time.strftime("%Y-%m-%d", time.gmtime())
    mac = hmac.new(key, ("korvanix-daily " + today).encode(), hashlib.sha256).digest()
    check(status == 200 and daily == {"date": today, "seed": int.from_bytes(mac[:4], "big")},
          "today's seed: %s" % daily)
    recording = record("daily", CRASHING, seed=daily["seed"])
    status, run = board.upload(recording, "Daily")
    check(status == 201 and run["daily"] == today and run["seed"] == daily["seed"], "a daily run: %s" % run)
    check(board.json("GET", "/api/runs?daily=" + today)[1]["runs"] == [run], "today's board")
    check(board.upload(base)[1]["daily"] is None, "another seed is no daily run")
    check("Daily" in board.request("GET", "/")[2].decode(), "today's board on the page")
    board.stop()
    # Started again, the same key; a key of another length is refused.
    board = Board(db, secret)
    check(board.json("GET", "/api/daily")[1] == daily, "the same seed after a restart")
    board.stop()
    bad = os.path.join(WORK, "short-secret")
    with open(bad, "wb") as f:
        f.write(b"x" * 31)
    for args, words in [(["--db", db, "--secret-file", bad], "32 bytes"),
                        (["--db", "postgresql://nobody@127.0.0.1:1/x"], "--secret-file"),
                        (["--db", "mysql://x", "--secret-file", secret], "--db"),
                        (["--db", db, "--secret-file", secret, "--max-frames", "x"], "--max-frames"),
                        (["--db", db, "--secret-file", secret, "--bogus", "1"], "--bogus"),
                        (["--db", "postgresql://nobody@127.0.0.1:1/x", "--secret-file", secret], "database"),
                        (["--db", "sqlite:" + WORK + "/no/such/folder.db", "--secret-file", secret], "database")]:
        code, err = board_exit("--listen", "127.0.0.1:0", *args)
        check(code == 2 and words in err and err.count("\n") == 1, "%s: %s %r" % (args, code, err))


def test_limits(base):
    # The upload rate: at most N stored a minute from one address.
    board = Board(*new_store(), "--uploads-per-minute", "2")
    statuses = [board.upload(variant(base, i))[0] for i in range(1, 4)]
    check(statuses == [201, 201, 429], "the third upload in a minute: %s" % statuses)
    check(board.upload(variant(base, 1))[0] == 200, "a duplicate is no upload")
    check(len(board.json("GET", "/api/runs")[1]["runs"]) == 2, "nothing over the rate is stored")
    board.stop()
    # A full queue answers 503 at once: one verifier, one place, long replays.
    long_game = record("long", FIRING, frames=1000000)
    board = Board(*new_store(), "--workers", "1", "--queue", "1", "--max-frames", "1000000",
                  "--max-bytes", str(16 << 20))
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        answers = list(pool.map(lambda i: board.upload(variant(long_game, i)), range(1, 9)))
    statuses = sorted(a[0] for a in answers)
    check(503 in statuses and set(statuses) <= {201, 503} and statuses.count(201) >= 2,
          "a full queue: %s" % statuses)
    check(all("error" in a[1] for a in answers if a[0] == 503), "503 says why")
    check(len(board.json("GET", "/api/runs")[1]["runs"]) == statuses.count(201), "each 201 is stored")
    board.stop()
    # A slow client is dropped after the read timeout.
    board = Board(*new_store(), "--read-timeout", "1")
    for what, sent in [("in its headers", b"POST /api/runs?name=a HTTP/1.1\r\nHost: x\r\n"),
                       ("in its body", b"POST /api/runs?name=a HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\nab")]:
        with socket.create_connection(("127.0.0.1", board.port)) as s:
            s.sendall(sent)
            s.settimeout(20)
            start = time.monotonic()
            try:
                while s.recv(4096):
                    pass
            except ConnectionResetError:
                pass
            took = time.monotonic() - start
        check(took < 10, "a client slow %s is dropped: %.1f s" % (what, took))
    # Many connections at once are all answered.
    with concurrent.futures.ThreadPoolExecutor(64) as pool:
        statuses = list(pool.map(lambda i: board.request("GET", "/api/runs?limit=5")[0], range(1000)))
    check(statuses == [200] * 1000, "1000 reads from 64 clients: %s" % set(statuses))
    board.stop()


def test_kill_during_uploads(base):
    db, secret = new_store()
    board = Board(db, secret, "--uploads-per-minute", "100000")
    answered = []

    def upload(i):
        try:
            status, run = board.upload(variant(base, 1000 + i), "K%d" % i)
            if status == 201:
                answered.append(run)
        except (OSError, http.client.HTTPException, ValueError):
            pass

    with concurrent.futures.ThreadPoolExecutor(16) as pool:
        futures = [pool.submit(upload, i) for i in range(400)]
        deadline = time.monotonic() + 60
        while len(answered) < 30 and time.monotonic() < deadline:
            concurrent.futures.wait(futures, timeout=0.01, return_when=concurrent.futures.FIRST_COMPLETED)
        board.process.kill()
        board.process.wait()
    kept = list(answered)
    check(len(kept) >= 30, "uploads answered before the kill: %d" % len(kept))
    board = Board(db, secret)
    stored = board.json("GET", "/api/runs?limit=1000")[1]["runs"]
    ids = {r["id"]: r for r in stored}
    check(all(ids.get(r["id"]) == r for r in kept), "every 201 is there after a restart (%d of %d stored)" %
          (len(kept), len(stored)))
    whole = all(hashlib.sha256(board.request("GET", "/api/runs/%s/recording" % r["id"])[2]).digest() ==
                hashlib.sha256(variant(base, 1000 + int(r["name"][1:]))).digest() for r in stored)
    check(whole and len(stored) < 400, "every stored run whole, with its recording")
    board.stop()


def test_two_boards(base):
    db, secret = new_store()
    one, two = Board(db, secret), Board(db, secret)
    status, run = one.upload(base, "One")
    check(status == 201, "stored through the first board")
    check(two.json("GET", "/api/runs")[1]["runs"] == [run], "the second board shows it")
    check(two.upload(base, "Two") == (200, run), "the second board knows it as a duplicate")
    check(one.json("GET", "/api/daily") == two.json("GET", "/api/daily"), "the same daily seed")
    one.stop(), two.stop()


def test_schema_upgrade():
    # A store of the first schema version is brought up to date by the board.
    if postgres:
        db = postgres.new_database()
        postgres.query(db, "CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (1);"
                       "CREATE TABLE runs (id BIGSERIAL PRIMARY KEY, sha256 TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
                       " score INTEGER NOT NULL, level INTEGER NOT NULL, frames BIGINT NOT NULL, field_size INTEGER NOT NULL,"
                       " seed BIGINT NOT NULL, daily TEXT, client TEXT NOT NULL, submitted_ms BIGINT NOT NULL,"
                       " recording TEXT NOT NULL)")
    else:
        db = "sqlite:" + os.path.join(WORK, "old.db")
        Board(db, os.path.join(WORK, "old.secret")).stop()
        with sqlite3.connect(db[7:]) as c:
            c.execute("DROP INDEX runs_by_field")
            c.execute("DROP INDEX runs_by_day")
            c.execute("DROP INDEX runs_by_client")
            c.execute("UPDATE schema_version SET version = 1")
    board = Board(db, os.path.join(WORK, "old.secret"))
    check(schema_version(db) == 4, "upgraded to the board's schema")
    board.stop()


def main():
    base = record("base")
    tests = [test_runs_replayed, test_rules, test_headers_and_page, test_daily_and_secret, test_limits,
             test_kill_during_uploads]
    if postgres:
        tests.append(test_two_boards)
    try:
        for test in tests:
            start = time.monotonic()
            test(base)
            print("%s (%s): %.1f s" % (test.__name__, STORE, time.monotonic() - start), flush=True)
        test_schema_upgrade()
    finally:
        if postgres:
            postgres.stop()
    print("%d passed, %d failed" % (passed, failed))
    if failed == 0:
        shutil.rmtree(WORK, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
