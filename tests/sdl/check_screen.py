#!/usr/bin/env python3
"""Reads the screen back for the Linux program's end-to-end test.

    check_screen.py strip X Y RESOURCES   the strip at (X, Y) shows the emblem
                                          and the LEVEL tile, exactly
    check_screen.py pictures X Y RESOURCES NAME@DX,DY ...
                                          each picture RESOURCES/NAME.bmp is
                                          shown exactly at (X + DX, Y + DY)
    check_screen.py count X Y W H RRGGBB  prints how many pixels of the
                                          rectangle have that colour
    check_screen.py digest X Y W H        prints a digest of the rectangle's
                                          pixels (to see whether they change)
    check_screen.py centred X Y W H       each line of dark writing in the
                                          rectangle (a box) is centred in it,
                                          within 2 pixels, the coloured
                                          picture (the icon) left out; prints
                                          the lines' spans
"""
import hashlib
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import xshot  # noqa: E402


def bmp(path):
    """The pixels of an uncompressed 4- or 8-bit BMP, top row first, as 0xRRGGBB."""
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    header, width, height, _, bits = struct.unpack_from("<IiiHH", data, 14)
    colors = [struct.unpack_from("<BBB", data, 14 + header + 4 * i) for i in range(1 << bits)]
    row_bytes = (width * bits + 31) // 32 * 4
    rows = []
    for y in range(height):
        row = data[offset + row_bytes * (height - 1 - y):]
        line = []
        for x in range(width):
            if bits == 4:
                index = (row[x // 2] >> (4 if x % 2 == 0 else 0)) & 15
            else:
                index = row[x]
            b, g, r = colors[index]
            line.append(r << 16 | g << 8 | b)
        rows.append(line)
    return rows


def shows(shown, picture, x0, y0):
    return all(shown[y0 + y][x0 + x] == picture[y][x]
               for y in range(len(picture)) for x in range(len(picture[0])))


def pictures(x, y, resources, placed):
    """Whether each NAME@DX,DY of placed is shown at (x + DX, y + DY)."""
    ok = True
    for item in placed:
        name, at = item.split("@")
        dx, dy = (int(v) for v in at.split(","))
        picture = bmp(os.path.join(resources, name + ".bmp"))
        _, _, rows = xshot.grab(x + dx, y + dy, len(picture[0]), len(picture))
        ok = ok and shows(rows, picture, 0, 0)
    return ok


def centred(rows):
    """Whether each band of rows with dark grey-scale pixels (writing) is
    as far from the left as from the right, within 2 pixels, leaving out
    the coloured picture's bounds and bands taller than a line of text."""
    h, w = len(rows), len(rows[0])
    coloured = [(x, y) for y in range(h) for x in range(w)
                if len({rows[y][x] >> 16, (rows[y][x] >> 8) & 255, rows[y][x] & 255}) > 1]
    left_out = (0, 0, -1, -1)
    if coloured:
        xs, ys = [p[0] for p in coloured], [p[1] for p in coloured]
        left_out = (min(xs) - 2, min(ys) - 2, max(xs) + 2, max(ys) + 2)

    def dark(x, y):
        p = rows[y][x]
        inside = left_out[0] <= x <= left_out[2] and left_out[1] <= y <= left_out[3]
        return not inside and (p >> 16) < 0x60 and ((p >> 8) & 255) < 0x60 and (p & 255) < 0x60

    spans = [[x for x in range(w) if dark(x, y)] for y in range(h)]
    bands, y, ok = [], 0, True
    while y < h:
        if not spans[y]:
            y += 1
            continue
        top = y
        while y < h and spans[y]:
            y += 1
        if y - top > 20:
            continue  # the buttons
        left = min(min(spans[r]) for r in range(top, y))
        right = w - 1 - max(max(spans[r]) for r in range(top, y))
        bands.append("%d-%d:%d|%d" % (top, y, left, right))
        ok = ok and abs(left - right) <= 2
    print("lines (rows: left|right margin): " + " ".join(bands))
    return ok and len(bands) > 0


def main():
    if sys.argv[1] in ("strip", "pictures"):
        x, y = int(sys.argv[2]), int(sys.argv[3])
        placed = sys.argv[5:] if sys.argv[1] == "pictures" else ["emblem@0,0", "tile_level@20,0"]
        ok = pictures(x, y, sys.argv[4], placed)
        if sys.argv[1] == "strip":
            print("the strip shows the emblem and the LEVEL tile" if ok else "the strip differs")
        sys.exit(0 if ok else 1)
    x, y, w, h = (int(v) for v in sys.argv[2:6])
    _, _, rows = xshot.grab(x, y, w, h)
    if sys.argv[1] == "digest":
        print(hashlib.sha1(repr(rows).encode()).hexdigest())
        return
    if sys.argv[1] == "centred":
        sys.exit(0 if centred(rows) else 1)
    color = int(sys.argv[6], 16)
    print(sum(1 for row in rows for p in row if p == color))


if __name__ == "__main__":
    main()
