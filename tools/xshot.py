#!/usr/bin/env python3
"""Screenshots of the game window as small PNG files.

    DISPLAY=:5 tools/xshot.py shot.png [X Y W H]
        writes the whole X screen, or the rectangle X Y W H of it;
    tools/xshot.py --pick MODE OUT.png shot1.png shot2.png ...
        copies the liveliest of the given shots to OUT.png. MODE "action":
        the one whose playing field shows the most pixels of shots, sparks
        and fading debris (cyan, yellow, red, dark red); "variety": the one
        with the most colours on the field (not counting the red and blue
        of the banners), then the most lit pixels.

The pixels are read with libX11's XGetImage through ctypes, so nothing is
needed but the X library that the input tool already brings. A picture of
at most 256 colours (the game's palette, the frame and the tiles) is
written with a palette, which keeps it small.
"""
import ctypes
import os
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
    ]


def grab(x, y, w, h):
    """Returns (width, height, rows of 0xRRGGBB) read from the screen."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("xshot: cannot open the display %r" % os.environ.get("DISPLAY"))
    root = xlib.XDefaultRootWindow(display)
    if w is None:
        x, y = 0, 0
        w, h = xlib.XDisplayWidth(display, 0), xlib.XDisplayHeight(display, 0)
    image = xlib.XGetImage(display, root, x, y, w, h, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        sys.exit("xshot: XGetImage failed for %dx%d+%d+%d" % (w, h, x, y))
    im = image.contents
    if im.bits_per_pixel != 32:
        sys.exit("xshot: %d bits per pixel is not handled" % im.bits_per_pixel)
    raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    rows = []
    for j in range(im.height):
        line = raw[j * im.bytes_per_line: j * im.bytes_per_line + 4 * im.width]
        rows.append([v & 0xFFFFFF for v in struct.unpack("<%dI" % im.width, line)])
    xlib.XCloseDisplay(display)
    return im.width, im.height, rows


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, rows):
    colours = sorted({p for row in rows for p in row})
    if len(colours) <= 256:
        index = {c: i for i, c in enumerate(colours)}
        depth = 8 if len(colours) > 16 else 4
        lines = []
        for row in rows:
            if depth == 8:
                lines.append(b"\0" + bytes(index[p] for p in row))
            else:
                packed = bytearray()
                for i in range(0, width, 2):
                    hi = index[row[i]]
                    lo = index[row[i + 1]] if i + 1 < width else 0
                    packed.append(hi << 4 | lo)
                lines.append(b"\0" + bytes(packed))
        header = struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0)
        palette = b"".join(struct.pack(">I", c)[1:] for c in colours)
        extra = chunk(b"PLTE", palette)
    else:
        lines = [b"\0" + b"".join(struct.pack(">I", p)[1:] for p in row) for row in rows]
        header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
        extra = b""
    data = zlib.compress(b"".join(lines), 9)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", data) +
                chunk(b"IEND", b""))


def read_png(path):
    """Reads a PNG that write_png made: (width, height, rows of 0xRRGGBB)."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat, palette = 8, b"", []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [int.from_bytes(body[i:i + 3], "big") for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8 if colour == 3 else 3 * width
    rows = []
    for j in range(height):
        line = raw[j * (stride + 1) + 1:(j + 1) * (stride + 1)]
        if colour == 2:
            rows.append([int.from_bytes(line[3 * i:3 * i + 3], "big") for i in range(width)])
        elif depth == 8:
            rows.append([palette[v] for v in line])
        else:
            rows.append([palette[line[i // 2] >> (0 if i % 2 else 4) & 15] for i in range(width)])
    return width, height, rows


# The playing field of a window shot: below the caption bar and inside the
# frame (a little more is cut than the frame takes, which does no harm).
FIELD_TOP, FIELD_SIDE = 30, 6


# The colours of the game's default palette that shots (cyan), sparks
# (yellow) and debris fading out (red, dark red) are drawn in.
ACTION_COLOURS = {0x00FFFF, 0xFFFF00, 0xFF0000, 0x800000}
# The colours of "GAME OVER" (red) and of the other banners (blue).
BANNER_COLOURS = {0xFF0000, 0x0000FF}


def liveliness(path, mode):
    width, height, rows = read_png(path)
    field = [p for row in rows[FIELD_TOP:height - FIELD_SIDE] for p in row[FIELD_SIDE:-FIELD_SIDE]]
    colours, lit = set(field), sum(1 for p in field if p)
    if mode == "action":
        return sum(1 for p in field if p in ACTION_COLOURS), len(colours)
    return len(colours - BANNER_COLOURS), lit


def pick(mode, out, shots):
    if mode not in ("action", "variety"):
        sys.exit("xshot: MODE is action or variety, not %r" % mode)
    best = max(shots, key=lambda shot: liveliness(shot, mode))
    with open(best, "rb") as f, open(out, "wb") as g:
        g.write(f.read())


def main():
    if len(sys.argv) >= 5 and sys.argv[1] == "--pick":
        pick(sys.argv[2], sys.argv[3], sys.argv[4:])
        return
    if len(sys.argv) not in (2, 6):
        sys.exit("usage: xshot.py FILE.png [X Y W H] | xshot.py --pick MODE OUT.png SHOT.png...")
    if len(sys.argv) == 6:
        x, y, w, h = (int(v) for v in sys.argv[2:])
    else:
        x = y = 0
        w = h = None
    width, height, rows = grab(x, y, w, h)
    write_png(sys.argv[1], width, height, rows)


if __name__ == "__main__":
    main()
