#!/usr/bin/env python3
"""Watches a window on an X display for its frames and taps a key into it.

    DISPLAY=:5 tools/tick_watch.py WINDOW SECONDS OUT [--tap KEYSYM] [--tap-every MS]

Every drawing request that reaches the window (X's DAMAGE extension, each
rectangle as it is drawn) is read as it comes; the rectangles of one frame
come together, and a gap of more than 10 ms between two, as read or as the
X server stamped them, starts the next frame. OUT gets one line a frame,
"frame T STAMP", T the microseconds on the machine's monotonic clock when
its first rectangle was read, STAMP the X server's time of it
(milliseconds on the same clock, which Xvfb keeps): tools/tick_stats.py
times a frame this watcher read late by its STAMP. With With
--tap, the key KEYSYM (default Up) is pressed through the XTEST extension
at random moments, 1 to 2 s apart (or --tap-every MS and up to as much
again), and released 120 ms later; each press is a line "key T" at the
moment it was sent. tools/tick_stats.py reads OUT.

The X libraries are called through ctypes: nothing is needed but the
libraries the display's tools (xdotool) already bring.
"""
import ctypes
import os
import random
import select
import sys
import time

FRAME_GAP_US = 10000
RELEASE_AFTER_US = 120000
SETTLE_US = 500000


def load(name):
    return ctypes.CDLL(name)


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    window, seconds, out = int(argv[1], 0), float(argv[2]), argv[3]
    tap, every = None, 1000
    i = 4
    while i < len(argv):
        if argv[i] == "--tap":
            tap, i = argv[i + 1], i + 2
        elif argv[i] == "--tap-every":
            every, i = int(argv[i + 1]), i + 2
        else:
            print("unknown option " + argv[i], file=sys.stderr)
            return 2

    xlib = load("libX11.so.6")
    damage = load("libXdamage.so.1")
    xtest = load("libXtst.so.6") if tap else None
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        print("tick_watch: no display", file=sys.stderr)
        return 1
    xlib.XConnectionNumber.argtypes = [ctypes.c_void_p]
    xlib.XPending.argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XStringToKeysym.restype = ctypes.c_ulong
    xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
    xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
    xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                             ctypes.POINTER(ctypes.c_int)]
    damage.XDamageCreate.restype = ctypes.c_ulong
    damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not damage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
        print("tick_watch: the display has no DAMAGE extension", file=sys.stderr)
        return 1
    raw_rectangles = 0
    damage.XDamageCreate(display, window, raw_rectangles)
    keycode = 0
    if tap:
        keycode = xlib.XKeysymToKeycode(display, xlib.XStringToKeysym(tap.encode()))
        xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                            ctypes.c_ulong]
    xlib.XFlush(display)

    notify = event_base.value  # XDamageNotify is the extension's first event
    event = (ctypes.c_long * 24)()
    fd = xlib.XConnectionNumber(display)
    now = lambda: time.monotonic_ns() // 1000
    start = now()
    end = start + int(seconds * 1e6)
    rng = random.Random(7)
    next_tap = start + 1000 * (every + rng.randrange(every)) if tap else None
    release_at = None
    last_rect, last_stamp = -FRAME_GAP_US - 1, 0
    lines = []
    while True:
        t = now()
        if t >= end:
            break
        wake = end
        if next_tap is not None:
            wake = min(wake, next_tap)
        if release_at is not None:
            wake = min(wake, release_at)
        if wake > t:
            select.select([fd], [], [], (wake - t) / 1e6)
        t = now()
        while xlib.XPending(display):
            xlib.XNextEvent(display, event)
            if (event[0] & 0x7f) == notify:
                stamp = event[7] & 0xffffffff
                # The first stamps may be older than their rectangles: the
                # frames of the first half second are left out.
                if (t - last_rect > FRAME_GAP_US or 1000 * (stamp - last_stamp) > FRAME_GAP_US) \
                        and t - start > SETTLE_US:
                    lines.append("frame %d %d" % (t, stamp))
                last_rect, last_stamp = t, stamp
        if release_at is not None and t >= release_at:
            xtest.XTestFakeKeyEvent(display, keycode, 0, 0)
            xlib.XFlush(display)
            release_at = None
        if next_tap is not None and t >= next_tap:
            xtest.XTestFakeKeyEvent(display, keycode, 1, 0)
            xlib.XFlush(display)
            lines.append("key %d" % now())
            release_at = now() + RELEASE_AFTER_US
            next_tap = now() + 1000 * (every + rng.randrange(every))
    if release_at is not None:
        xtest.XTestFakeKeyEvent(display, keycode, 0, 0)
        xlib.XFlush(display)
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
