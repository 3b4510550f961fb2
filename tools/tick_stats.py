#!/usr/bin/env python3
"""The steadiness of a host's frame ticks, from a log of its frames.

    tools/tick_stats.py NAME LOG [--period MS]

LOG holds lines "frame T ..." (a frame shown, T in microseconds) and "key T"
(a key's event, on the same clock), as tools/tick_watch.py and
tools/measure-page.js write them. Prints one line: the frames, the
mean interval between two (a clock that drifts shows here), the
intervals' 1st, 50th and 99th percentiles, the 50th and 99th percentile
and the largest of their deviation from the period (default 50 ms), the
intervals of more than 1.5 periods (a tick missed or late by more than half
a period) and of less than half a period (two frames bunched), and the
time from each key's event to the first frame shown after it (50th, 99th
percentile and largest); and the frames that tools/tick_watch.py read more
than 2 ms after the X server stamped them (each timed by the stamp), when
there were any.
"""
import sys


def percentile(values, p):
    """The nearest-rank percentile of a list of numbers."""
    if not values:
        return float("nan")
    ordered = sorted(values)
    rank = max(1, min(len(ordered), int(-(-p * len(ordered) // 100))))
    return ordered[rank - 1]


def read(path):
    """The frames' and keys' times in ms, and how many frames the watcher
    read late."""
    frames, keys, late = [], [], 0
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0] == "frame":
                t = float(parts[1]) / 1000
                # Read more than 2 ms after the X server stamped it (the
                # watcher was held up): timed by the stamp, to its
                # millisecond's middle. The first frame's stamp may be
                # older than the frame.
                if len(parts) == 3 and frames and t - float(parts[2]) > 2:
                    t = float(parts[2]) + 0.5
                    late += 1
                frames.append(t)
            elif len(parts) == 2 and parts[0] == "key":
                keys.append(float(parts[1]) / 1000)
    return sorted(frames), sorted(keys), late


def key_latencies(frames, keys):
    out, j = [], 0
    for k in keys:
        while j < len(frames) and frames[j] < k:
            j += 1
        if j < len(frames):
            out.append(frames[j] - k)
    return out


def summary(name, frames, keys, read_late, period):
    intervals = [b - a for a, b in zip(frames, frames[1:])]
    if not intervals:
        return "%s: no frames seen" % name
    deviation = [abs(i - period) for i in intervals]
    late = sum(1 for i in intervals if i > 1.5 * period)
    bunched = sum(1 for i in intervals if i < 0.5 * period)
    text = ("%s: %d frames over %.0f s, mean interval %.3f ms; interval p1 %.2f p50 %.2f p99 %.2f ms; "
            "deviation from %g ms: p50 %.2f p99 %.2f largest %.2f ms; over 1.5 periods %d, "
            "under half a period %d" %
            (name, len(frames), (frames[-1] - frames[0]) / 1000, sum(intervals) / len(intervals),
             percentile(intervals, 1), percentile(intervals, 50), percentile(intervals, 99),
             period, percentile(deviation, 50), percentile(deviation, 99), max(deviation),
             late, bunched))
    if read_late:
        text += "; read late by the watcher, timed by the X server's stamp: %d" % read_late
    latency = key_latencies(frames, keys)
    if latency:
        text += ("; key to the next frame shown (%d keys): p50 %.1f p99 %.1f largest %.1f ms" %
                 (len(latency), percentile(latency, 50), percentile(latency, 99), max(latency)))
    return text


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    period = 50.0
    if len(argv) >= 5 and argv[3] == "--period":
        period = float(argv[4])
    frames, keys, late = read(argv[2])
    print(summary(argv[1], frames, keys, late, period))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
