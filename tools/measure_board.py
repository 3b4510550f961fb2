#!/usr/bin/env python3
"""The parts of tools/measure-board.sh that are easier in Python.

usage: measure_board.py record SIM SCRIPTS DIR COUNT FRAMES JOBS
       measure_board.py upload PORT BOARD_PID CLIENTS SECONDS DIR IDS_FILE keep|close
       measure_board.py replay-cpu SIM DIR COUNT TINY
       measure_board.py verify-cpu BOARD DIR COUNT MAX_FRAMES
       measure_board.py wrk FILE

record: COUNT recordings of FRAMES frames, each from the random script of
  its own seed with only its held controls (an F-key, a size key or a New
  Game before the game's end would have the board refuse it), played on a
  game seed of its own; all of them different.
upload: every recording in DIR posted to the board by CLIENTS clients at
  once for at most SECONDS, each client on one connection that it keeps
  (keep) or on a connection of its own for each upload (close); the
  verified uploads a second, the answers by status, the time of an
  answer, and the processor time the board and its verifier processes
  took for each run stored. The stored runs' ids go to IDS_FILE.
replay-cpu: the processor time of one korvanix-sim --replay process, and
  of its start-up: the replay of TINY, a recording of one frame.
verify-cpu: the processor time of one verification in one of the board's
  verifier processes, with COUNT recordings fed to it one after another.
wrk: what wrk --latency printed, as answers a second, the 99th percentile
  in ms and the answers that were not 2xx or failed.
"""
import concurrent.futures
import hashlib
import http.client
import json
import multiprocessing
import os
import re
import resource
import subprocess
import sys
import threading
import time

TICK = os.sysconf("SC_CLK_TCK")


def record(sim, scripts, folder, count, frames, jobs):
    os.makedirs(folder, exist_ok=True)

    def one(seed):
        path = os.path.join(folder, "%06d.rec" % seed)
        if os.path.exists(path):
            return path
        script = subprocess.run([scripts, str(seed), str(frames)], check=True, capture_output=True,
                                text=True).stdout
        held = "".join(line + "\n" for line in script.splitlines() if line.split()[1] == "hold")
        script_path = path + ".script"
        with open(script_path, "w") as f:
            f.write(held)
        subprocess.run([sim, "--seed", str(seed), "--frames", str(frames), "--script", script_path,
                        "--record", path + ".part", "--trace", "/dev/null", "--every", "1000000000"],
                       check=True)
        os.remove(script_path)
        os.rename(path + ".part", path)
        return path

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        paths = list(pool.map(one, range(1, count + 1)))
    digests = set()
    for path in paths:
        with open(path, "rb") as f:
            digests.add(hashlib.sha256(f.read()).digest())
    if len(digests) != len(paths):
        sys.exit("measure_board.py: %d of the %d recordings are the same as another" %
                 (len(paths) - len(digests), len(paths)))


def recordings(folder, count=None):
    names = sorted(n for n in os.listdir(folder) if n.endswith(".rec"))[:count]
    out = []
    for n in names:
        with open(os.path.join(folder, n), "rb") as f:
            out.append(f.read())
    return out


def cpu_seconds(pid):
    """Processor time of the process and of its living children, in seconds."""
    def times(stat_path):
        with open(stat_path) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[1]), (int(fields[11]) + int(fields[12])) / TICK  # ppid, utime + stime

    own = times("/proc/%d/stat" % pid)[1]
    children = 0.0
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                ppid, t = times("/proc/%s/stat" % entry)
            except (OSError, IndexError):
                continue
            if ppid == pid:
                children += t
    return own, children


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * p / 100))] if values else 0.0


def post_recordings(port, bodies, keep, clients, deadline, counter, results):
    """One client process: its clients' threads, each posting the next
    recording not yet taken by any process until none is left or time is up."""
    lock = threading.Lock()
    statuses, answer_times, ids = {}, [], []

    def client():
        c = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
        headers = {"Content-Type": "text/plain"}
        if not keep:
            headers["Connection"] = "close"
        while time.monotonic() < deadline:
            with counter.get_lock():
                i = counter.value
                counter.value += 1
            if i >= len(bodies):
                break
            start = time.monotonic()
            try:
                c.request("POST", "/api/runs?name=M%d" % (i % 100000), body=bodies[i], headers=headers)
                r = c.getresponse()
                data = r.read()
                status = r.status
                if r.will_close or not keep:
                    c.close()
            except (OSError, http.client.HTTPException):
                c.close()
                status, data = "failed", b""
            took = time.monotonic() - start
            with lock:
                statuses[status] = statuses.get(status, 0) + 1
                answer_times.append(took)
                if status == 201:
                    ids.append(json.loads(data)["id"])
        c.close()

    threads = [threading.Thread(target=client) for _ in range(clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    r = resource.getrusage(resource.RUSAGE_SELF)
    results.put((statuses, answer_times, ids, r.ru_utime + r.ru_stime))


def upload(port, board_pid, clients, seconds, folder, ids_file, keep):
    bodies = recordings(folder)
    # Python holds one core a process: the clients are spread over a few.
    processes = min(clients, max(1, (os.cpu_count() or 1) // 4))
    counter = multiprocessing.Value("l", 0)
    results = multiprocessing.Queue()
    board_before, verifiers_before = cpu_seconds(board_pid)
    start = time.monotonic()
    workers = [multiprocessing.Process(target=post_recordings,
                                       args=(port, bodies, keep, clients // processes + (n < clients % processes),
                                             start + seconds, counter, results))
               for n in range(processes)]
    for w in workers:
        w.start()
    gathered = [results.get() for _ in workers]
    for w in workers:
        w.join()
    took = time.monotonic() - start
    board_after, verifiers_after = cpu_seconds(board_pid)
    statuses, answer_times, ids, client_cpu = {}, [], [], 0.0
    for s, t, i, cpu in gathered:
        for k, v in s.items():
            statuses[k] = statuses.get(k, 0) + v
        answer_times += t
        ids += i
        client_cpu += cpu
    stored = statuses.get(201, 0)
    with open(ids_file, "w") as f:
        f.write("".join(i + "\n" for i in ids))
    per_run = lambda t: 1000 * t / stored if stored else 0.0
    print("stored %d seconds %.2f per_second %.1f answers %s p50_ms %.1f p99_ms %.1f "
          "board_ms %.3f verifier_ms %.3f client_ms %.3f" %
          (stored, took, stored / took, ",".join("%s:%d" % kv for kv in sorted(statuses.items(), key=str)),
           1000 * percentile(answer_times, 50), 1000 * percentile(answer_times, 99),
           per_run(board_after - board_before), per_run(verifiers_after - verifiers_before),
           per_run(client_cpu)))


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def replay_cpu(sim, folder, count, tiny):
    paths = [os.path.join(folder, n) for n in sorted(os.listdir(folder)) if n.endswith(".rec")][:count]

    def each(paths):
        before = children_cpu()
        for path in paths:
            subprocess.run([sim, "--replay", path, "--client", "0x0", "--trace", "/dev/null", "--every",
                            "1000000000"], check=True)
        return 1000 * (children_cpu() - before) / len(paths)

    print("replay_ms %.3f start_ms %.3f" % (each(paths), each([tiny] * len(paths))))


def verify_cpu(board, folder, count, max_frames):
    bodies = recordings(folder, count)
    feed = b"".join(b"%d\n" % len(b) + b for b in bodies)
    # The process's own start-up, apart: one fed nothing.
    before = children_cpu()
    subprocess.run([board, "--verify-worker", "--max-frames", str(max_frames)], input=b"", check=True)
    start_up = children_cpu() - before
    before = children_cpu()
    answers = subprocess.run([board, "--verify-worker", "--max-frames", str(max_frames)], input=feed,
                             check=True, capture_output=True).stdout.decode().splitlines()
    took = children_cpu() - before - start_up
    refused = [a for a in answers if not a.startswith("ok ")]
    if len(answers) != len(bodies) or refused:
        sys.exit("measure_board.py: the verifier refused %d of %d recordings: %s" %
                 (len(refused), len(bodies), refused[:1]))
    print("verify_ms %.3f" % (1000 * took / len(bodies)))


def wrk_summary(path):
    with open(path) as f:
        text = f.read()
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", text).group(1))
    value, unit = re.search(r"^\s+99%\s+([\d.]+)(us|ms|s)\s*$", text, re.M).groups()
    p99 = float(value) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[unit]
    bad = sum(int(n) for n in re.findall(r"Non-2xx or 3xx responses:\s+(\d+)", text))
    errors = re.search(r"Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+)", text)
    if errors:
        bad += sum(int(n) for n in errors.groups())
    print("per_second %.0f p99_ms %.2f bad %d" % (rate, p99, bad))


def main():
    a = sys.argv[1:]
    if a[:1] == ["record"] and len(a) == 7:
        record(a[1], a[2], a[3], int(a[4]), int(a[5]), int(a[6]))
    elif a[:1] == ["upload"] and len(a) == 8 and a[7] in ("keep", "close"):
        upload(int(a[1]), int(a[2]), int(a[3]), float(a[4]), a[5], a[6], a[7] == "keep")
    elif a[:1] == ["replay-cpu"] and len(a) == 5:
        replay_cpu(a[1], a[2], int(a[3]), a[4])
    elif a[:1] == ["verify-cpu"] and len(a) == 5:
        verify_cpu(a[1], a[2], int(a[3]), int(a[4]))
    elif a[:1] == ["wrk"] and len(a) == 2:
        wrk_summary(a[1])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
