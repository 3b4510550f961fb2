#!/usr/bin/env python3
"""Draws Korvanix's pictures as pixel art and writes them to resources/.

The status tiles (16x16, 16 colours, on light grey), the caption emblem
(16x16, 16 colours), the two caption button strips (54x18, 256 colours), the
About box emblem icon and the boss-mode question mark icon (32x32, 16
colours), and the program's icon: the emblem at 16, 32 and 48 pixels in
true colour, beside the About box's 16-colour 32x32 image. The files are
kept in the repository; run this again after changing a picture:

    python3 tools/make_resources.py [--preview sheet.png]

--preview also writes every picture enlarged onto one PNG sheet, to look at.
Standard library only.
"""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources")

# ---------------------------------------------------------------- colours

# One 16-colour table for every tile: the ground first.
TILE_COLOURS = {
    ".": (192, 192, 192),  # light grey ground
    "k": (0, 0, 0),
    "w": (255, 255, 255),
    "g": (128, 128, 128),
    "d": (64, 64, 64),
    "r": (255, 0, 0),
    "R": (144, 0, 0),
    "p": (255, 150, 150),
    "y": (255, 255, 0),
    "o": (255, 150, 0),
    "G": (0, 200, 0),
    "D": (0, 110, 0),
    "L": (140, 255, 140),
    "c": (0, 255, 255),
    "s": (0, 150, 255),
    "b": (0, 0, 255),
}

# The emblem's table: a night sky.
EMBLEM_COLOURS = {
    ".": (0, 0, 0),
    "w": (255, 255, 255),
    "l": (192, 192, 192),
    "g": (128, 128, 128),
    "d": (64, 64, 64),
    "b": (0, 0, 255),
    "B": (0, 0, 128),
    "s": (96, 160, 255),
    "y": (255, 255, 0),
    "Y": (255, 255, 176),
    "o": (255, 150, 0),
    "r": (255, 0, 0),
    "R": (128, 0, 0),
    "c": (0, 255, 255),
    "m": (255, 0, 255),
    "v": (0, 0, 64),
}

# The caption buttons, in the classic three-dimensional button colours.
BUTTON_COLOURS = {
    ".": (192, 192, 192),  # button face
    "w": (255, 255, 255),  # highlight
    "l": (223, 223, 223),  # light
    "g": (128, 128, 128),  # shadow
    "k": (0, 0, 0),
}

# The question mark icon: "_" is transparent.
HELP_COLOURS = {
    "_": (0, 0, 0),
    "k": (0, 0, 0),
    "y": (255, 255, 0),
    "Y": (255, 255, 160),
    "o": (200, 150, 0),
    "O": (128, 96, 0),
    "g": (128, 128, 128),
    "d": (96, 96, 96),
}


def blank(width, height, ch="."):
    return [[ch] * width for _ in range(height)]


def grid(rows):
    """A picture from rows of characters, checked to be rectangular."""
    rows = [r for r in rows]
    width = len(rows[0])
    for r in rows:
        if len(r) != width:
            raise ValueError("ragged picture row: %r" % r)
    return [list(r) for r in rows]


def stamp(picture, mask, x0, y0, ch):
    for y, row in enumerate(mask):
        for x, c in enumerate(row):
            if c == "#":
                picture[y0 + y][x0 + x] = ch


# ---------------------------------------------------------------- tiles

def chrome(y, top, height):
    """Cyan at the top, shading through blue to yellow at the bottom."""
    bands = "ccssbbbooyyyy"
    i = (y - top) * len(bands) // height
    return bands[max(0, min(len(bands) - 1, i))]


def outlined(mask, x0, y0, size=16, fill=chrome):
    """A shape filled with the chrome shading and outlined in black."""
    picture = blank(size, size)
    height = len(mask)
    inside = set()
    for y, row in enumerate(mask):
        for x, c in enumerate(row):
            if c == "#":
                inside.add((x0 + x, y0 + y))
    for (x, y) in inside:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if (x + dx, y + dy) not in inside:
                    picture[y + dy][x + dx] = "k"
    for (x, y) in inside:
        picture[y][x] = fill(y, y0, height)
    return picture


DIGITS = {
    "0": [".#####.", "#######", "##...##", "##...##", "##...##", "##...##",
          "##...##", "##...##", "##...##", "#######", ".#####."],
    "1": ["...##..", "..###..", ".####..", "...##..", "...##..", "...##..",
          "...##..", "...##..", "...##..", ".######", ".######"],
    "2": [".#####.", "#######", "##...##", ".....##", "....###", "..####.",
          ".###...", "###....", "##.....", "#######", "#######"],
    "3": [".#####.", "#######", "##...##", ".....##", "..####.", "..####.",
          ".....##", ".....##", "##...##", "#######", ".#####."],
    "4": ["....##.", "...###.", "..####.", ".##.##.", "##..##.", "##..##.",
          "#######", "#######", "....##.", "....##.", "....##."],
    "5": ["#######", "#######", "##.....", "##.....", "######.", "#######",
          ".....##", ".....##", "##...##", "#######", ".#####."],
    "6": [".#####.", "#######", "##...##", "##.....", "######.", "#######",
          "##...##", "##...##", "##...##", "#######", ".#####."],
    "7": ["#######", "#######", "##...##", "....##.", "....##.", "...##..",
          "...##..", "..##...", "..##...", "..##...", "..##..."],
    "8": [".#####.", "#######", "##...##", "##...##", ".#####.", ".#####.",
          "##...##", "##...##", "##...##", "#######", ".#####."],
    "9": [".#####.", "#######", "##...##", "##...##", "##...##", "#######",
          ".######", ".....##", "##...##", "#######", ".#####."],
}


def digit_tile(d):
    return outlined(DIGITS[d], 4, 2)


def minus_tile():
    return outlined(["##########"] * 4, 3, 6)


def plus_tile():
    arm = "...####..."
    bar = "##########"
    return outlined([arm, arm, arm, bar, bar, bar, bar, arm, arm, arm], 3, 3)


def more_tile():
    """A small yellow plus: the count goes on past five."""
    arm = "..##.."
    mask = [arm, arm, "######", "######", arm, arm]
    return outlined(mask, 5, 5, fill=lambda y, top, h: "y")


# Small letters for the words, five pixels high, two or three wide.
LETTERS = {
    "L": ["#.", "#.", "#.", "#.", "##"],
    "E": ["##", "#.", "##", "#.", "##"],
    "E3": ["###", "#..", "##.", "#..", "###"],
    "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "S": ["##", "#.", "##", ".#", "##"],
    "S3": [".##", "#..", ".#.", "..#", "##."],
    "C": ["##", "#.", "#.", "#.", "##"],
    "O": [".#.", "#.#", "#.#", "#.#", ".#."],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "Z": ["###", "..#", ".#.", "#..", "###"],
}


def word_tile(letters, rows):
    """Letters in black, each one lower than the one before: running down to
    the right. rows gives each letter's top row."""
    picture = blank(16, 16)
    widths = [len(LETTERS[l][0]) for l in letters]
    x = (16 - (sum(widths) + len(letters) - 1)) // 2
    for letter, top in zip(letters, rows):
        stamp(picture, LETTERS[letter], x, top, "k")
        x += len(LETTERS[letter][0]) + 1
    return picture


HEART = grid([
    "................",
    "................",
    "..kkkk....kkkk..",
    ".krrrrk..krrrrk.",
    "krpprrrkkrrrrrRk",
    "krpwrrrrrrrrrrRk",
    "krprrrrrrrrrrrRk",
    "krrrrrrrrrrrrRRk",
    ".krrrrrrrrrrrRk.",
    "..krrrrrrrrrRk..",
    "...krrrrrrrRk...",
    "....krrrrrRk....",
    ".....krrrRk.....",
    "......krRk......",
    ".......kk.......",
    "................",
])

BOMB = grid([
    "............y...",
    "..........o.y.o.",
    "...........oyo..",
    "..........yyrryy",
    "..........g.oo..",
    ".........g.o..o.",
    "........g.......",
    ".......ddd......",
    ".....kkkdkkk....",
    "....kkkkkkkkk...",
    "...kkwgkkkkkkk..",
    "...kkgkkkkkkkk..",
    "...kkkkkkkkkkk..",
    "...kkkkkkkkkdk..",
    "....kkkkkkkdk...",
    ".....kkkkkkk....",
])

SHIELD = grid([
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kLLLLLLLLLLLLk.",
    ".kLGGGGGGGGGGDk.",
    ".kLGGGGGGGGGGDk.",
    ".kLGGGGGGGGGGDk.",
    ".kLGGGGGGGGGGDk.",
    ".kLGGGGGGGGGGDk.",
    ".kLGGGGGGGGGGDk.",
    ".kLGGGGGGGGGGDk.",
    "..kLGGGGGGGGDk..",
    "..kLGGGGGGGGDk..",
    "...kLGGGGGGDk...",
    "....kLGGGGDk....",
    ".....kkGDkk.....",
    ".......kk.......",
])


def shield_tile():
    """The green shield with a white zig-zag across it, two pixels thick."""
    p = [row[:] for row in SHIELD]
    wave = [0, 1, 2, 3, 2, 1]
    for x in range(2, 14):
        y = 5 + wave[(x - 2) % len(wave)]
        p[y][x] = "w"
        p[y + 1][x] = "w"
    return p


def tiles():
    """The 20 status tiles by resource number and file name."""
    t = [
        (50, "blank", blank(16, 16)),
        (51, "bomb", BOMB),
        (52, "level", word_tile(["L", "E", "V", "E", "L"], [1, 3, 6, 8, 10])),
        (53, "heart", HEART),
    ]
    for d in range(10):
        t.append((54 + d, "digit%d" % d, digit_tile(str(d))))
    t += [
        (64, "more", more_tile()),
        (65, "score", word_tile(["S", "C", "O", "R", "E"], [1, 3, 6, 8, 10])),
        (66, "shield", shield_tile()),
        (67, "size", word_tile(["S3", "I", "Z", "E3"], [1, 4, 7, 10])),
        (68, "minus", minus_tile()),
        (69, "plus", plus_tile()),
    ]
    return t


# ---------------------------------------------------------------- emblem

# The player's arrow-shaped ship, nose up, in its own units: nose, right
# wing tip, the notch at the back, left wing tip.
SHIP = [(0.0, -7.0), (5.0, 6.0), (0.0, 2.5), (-5.0, 6.0)]


def inside_polygon(points, x, y):
    hit = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def draw_ship(picture, cx, cy, scale):
    """The ship turned to fly up and to the right, centred on (cx, cy): lit
    on its left flank, in shadow on its right one."""
    c = s = 0.7071
    cells = {}
    for py in range(len(picture)):
        for px in range(len(picture[0])):
            # Back into the ship's own units: turn the other way, unscale.
            dx, dy = (px + 0.5 - cx) / scale, (py + 0.5 - cy) / scale
            x, y = dx * c + dy * s, -dx * s + dy * c
            if inside_polygon(SHIP, x, y):
                cells[(px, py)] = "l" if x < -0.6 else ("g" if x > 0.6 else "l")
    for (px, py), shade in cells.items():
        edge = any((px + ex, py + ey) not in cells for ex, ey in ((1, 0), (0, 1)))
        lit = any((px + ex, py + ey) not in cells for ex, ey in ((-1, 0), (0, -1)))
        if edge and shade == "g":
            shade = "d"
        elif lit and shade == "l":
            shade = "w"
        picture[py][px] = shade
    return picture


def draw_line(picture, x0, y0, x1, y1, ch):
    steps = max(abs(x1 - x0), abs(y1 - y0))
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i // steps
        y = y0 + (y1 - y0) * i // steps
        if picture[y][x] == ".":
            picture[y][x] = ch


EMBLEM_SKY = grid([
    "................",
    "..w.......o.....",
    "........r.y.r...",
    ".b.......yYy....",
    ".......ryYwYyr..",
    ".........yYy...b",
    "........r.y.r...",
    "..........o.....",
    "................",
    "............w...",
    "................",
    "................",
    "..........b.....",
    "................",
    "..............w.",
    "s...............",
])


def emblem():
    """16x16: the ship at the lower left fires at a burst at the upper right."""
    p = [row[:] for row in EMBLEM_SKY]
    draw_line(p, 6, 9, 9, 6, "y")
    return draw_ship(p, 4.5, 11.0, 0.62)


EMBLEM_ICON_SKY = grid([
    "................................",
    "................................",
    "...w...............B............",
    "..www...........................",
    "...w.......b....................",
    "...............................s",
    "................................",
    ".......B........................",
    "................................",
    "................................",
    "......s.........................",
    "................................",
    "................................",
    "................................",
    "........w.......................",
    "................................",
    ".........b......................",
    "...........................b....",
    "................................",
    "................................",
    "..................w.............",
    "................................",
    "................................",
    ".......................B....w...",
    ".................s.........www..",
    "............................w...",
    "................................",
    "..................b.............",
    "................................",
    "................................",
    "..B.......................w.....",
    "................................",
])

def draw_burst(picture, cx, cy, scale=1.0):
    """A red and yellow explosion: a ragged hot core, orange at its edge,
    with red rays of uneven length flying out."""
    for py in range(len(picture)):
        for px in range(len(picture[0])):
            dx, dy = px + 0.5 - cx, py + 0.5 - cy
            r = math.hypot(dx, dy) / scale
            a = math.atan2(dy, dx)
            edge = 4.0 + 0.8 * math.cos(5 * a + 0.4) + 0.4 * math.cos(3 * a)
            if r < 1.0:
                picture[py][px] = "w"
            elif r < 0.4 * edge:
                picture[py][px] = "Y"
            elif r < 0.72 * edge:
                picture[py][px] = "y"
            elif r < edge:
                picture[py][px] = "o"
    rays = [(0.2, 7.5), (1.0, 6.0), (1.7, 8.0), (2.5, 6.5), (3.3, 7.5), (4.0, 6.0),
            (4.7, 8.0), (5.5, 6.5)]
    for a, length in rays:
        length *= scale
        for i in range(int(5 * scale), int(length) + 1):
            x = int(cx + math.cos(a) * i)
            y = int(cy + math.sin(a) * i)
            if picture[y][x] == ".":
                picture[y][x] = "r" if i < length - 1 else "R"
    for fx, fy in ((-6, -4), (6, 5), (-3, 6), (5, -6)):
        picture[int(cy + fy * scale)][int(cx + fx * scale)] = "o"
    return picture


def emblem_icon():
    """32x32: the same scene for the About box."""
    p = [row[:] for row in EMBLEM_ICON_SKY]
    draw_burst(p, 22.5, 10.5)
    draw_line(p, 12, 19, 19, 12, "y")
    return draw_ship(p, 8.0, 23.0, 0.95)


def scaled_sky(sky, scale):
    """The stars of a sky at another size: a star of one pixel stays one
    pixel, a cross stays a cross with arms of one pixel."""
    size = int(len(sky) * scale)
    p = blank(size, size)
    for y, row in enumerate(sky):
        for x, c in enumerate(row):
            if c == ".":
                continue
            arms = [sky[y + dy][x + dx] == c if 0 <= y + dy < len(sky) and 0 <= x + dx < len(row)
                    else False for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
            single = not any(arms)
            centre = all(arms)
            if single or centre:
                sx, sy = int((x + 0.5) * scale), int((y + 0.5) * scale)
                p[sy][sx] = c
                if centre:
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                        p[sy + dy][sx + dx] = c
    return p


def emblem_icon_48():
    """48x48: the About box's scene, half as large again, for the program's
    icon at that size."""
    s = 1.5
    p = scaled_sky(EMBLEM_ICON_SKY, s)
    draw_burst(p, 22.5 * s, 10.5 * s, s)
    draw_line(p, 18, 28, 28, 18, "y")
    return draw_ship(p, 8.0 * s, 23.0 * s, 0.95 * s)


# ---------------------------------------------------------------- caption buttons


def button(glyph):
    """One 18x18 caption button: raised bevel, black glyph in the middle."""
    p = blank(18, 18)
    for i in range(18):
        p[0][i] = "w"
        p[i][0] = "w"
        p[17][i] = "k"
        p[i][17] = "k"
    for i in range(1, 17):
        p[1][i] = "l"
        p[i][1] = "l"
        p[16][i] = "g"
        p[i][16] = "g"
    p[0][17] = "k"
    p[17][0] = "k"
    p[1][16] = "g"
    p[16][1] = "g"
    stamp(p, glyph, 4, 4, "k")
    return p


MINIMISE = [
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    ".######...",
    ".######...",
]

MAXIMISE = [
    "#########.",
    "#########.",
    "#.......#.",
    "#.......#.",
    "#.......#.",
    "#.......#.",
    "#.......#.",
    "#.......#.",
    "#########.",
    "..........",
]

RESTORE = [
    "..######..",
    "..######..",
    "..#....#..",
    "######.#..",
    "######.#..",
    "#....###..",
    "#....#....",
    "#....#....",
    "######....",
    "..........",
]

CLOSE = [
    "..........",
    ".##....##.",
    "..##..##..",
    "...####...",
    "....##....",
    "...####...",
    "..##..##..",
    ".##....##.",
    "..........",
    "..........",
]


def button_strip(middle):
    strip = blank(54, 18)
    for i, glyph in enumerate([MINIMISE, middle, CLOSE]):
        b = button(glyph)
        for y in range(18):
            for x in range(18):
                strip[y][18 * i + x] = b[y][x]
    return strip


# ---------------------------------------------------------------- help icon

QUESTION = [
    ".....########.....",
    "...############...",
    "..##############..",
    ".#####......#####.",
    ".####........####.",
    ".####........####.",
    ".............####.",
    "............#####.",
    "..........######..",
    ".........######...",
    "........#####.....",
    ".......#####......",
    ".......####.......",
    ".......####.......",
    ".......####.......",
    "..................",
    "..................",
    ".......####.......",
    "......######......",
    "......######......",
    ".......####.......",
]


def help_icon():
    """A yellow question mark with a grey shadow; the rest is transparent."""
    p = blank(32, 32, "_")
    cells = set()
    for y, row in enumerate(QUESTION):
        for x, c in enumerate(row):
            if c == "#":
                cells.add((x, y))
    ox, oy, shadow = 6, 4, 3

    def inside(x, y):
        return (x, y) in cells

    for (x, y) in cells:
        p[oy + y + shadow][ox + x + shadow] = "g"
    # A thin dark outline all round, where it falls on the background.
    for (x, y) in cells:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if not inside(x + dx, y + dy):
                    p[oy + y + dy][ox + x + dx] = "O"
    for (x, y) in cells:
        p[oy + y][ox + x] = "y"
    # Light on the upper left edges, dark yellow on the lower right ones.
    for (x, y) in cells:
        if not inside(x + 1, y) or not inside(x, y + 1):
            p[oy + y][ox + x] = "o"
        elif not inside(x - 1, y) or not inside(x, y - 1):
            p[oy + y][ox + x] = "Y"
    return p


# ---------------------------------------------------------------- files


def colour_table(colours, size):
    table = list(colours.values())
    if len(table) > size:
        raise ValueError("too many colours")
    return table + [(0, 0, 0)] * (size - len(table))


def indices(picture, colours):
    keys = list(colours.keys())
    return [[keys.index(c) for c in row] for row in picture]


def pack_rows(rows, bits):
    """Bottom-up rows of 1, 4 or 8 bits a pixel, each padded to 4 bytes."""
    out = bytearray()
    for row in reversed(rows):
        line = bytearray()
        if bits == 8:
            line.extend(row)
        elif bits == 4:
            for i in range(0, len(row), 2):
                hi = row[i]
                lo = row[i + 1] if i + 1 < len(row) else 0
                line.append(hi << 4 | lo)
        elif bits == 1:
            for i in range(0, len(row), 8):
                byte = 0
                for j in range(8):
                    if i + j < len(row) and row[i + j]:
                        byte |= 0x80 >> j
                line.append(byte)
        while len(line) % 4:
            line.append(0)
        out.extend(line)
    return bytes(out)


def info_header(width, height, bits, image_bytes, used):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_bytes, 0, 0,
                       used, 0)


def rgbquads(table):
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in table)


def bmp_bytes(picture, colours, bits):
    size = 1 << bits
    table = colour_table(colours, size)
    pixels = pack_rows(indices(picture, colours), bits)
    height, width = len(picture), len(picture[0])
    head = info_header(width, height, bits, len(pixels), size) + rgbquads(table)
    offset = 14 + len(head)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + head + pixels


def icon_image(picture, colours, transparent, bits):
    """One image of an icon, 16 colours (bits 4) or true colour with an
    alpha channel (bits 32); transparent names the see-through character,
    whose pixels get colour 0 (alpha 0) and a set mask bit."""
    height, width = len(picture), len(picture[0])
    mask = [[1 if c == transparent else 0 for c in row] for row in picture]
    if bits == 4:
        idx = indices(picture, colours)
        for y in range(height):
            for x in range(width):
                if mask[y][x]:
                    idx[y][x] = 0
        table = rgbquads(colour_table(colours, 16))
        xor = pack_rows(idx, 4)
    else:
        table = b""
        xor = b"".join(
            b"".join(struct.pack("<BBBB", 0, 0, 0, 0) if c == transparent else
                     struct.pack("<BBBB", colours[c][2], colours[c][1], colours[c][0], 255)
                     for c in row)
            for row in reversed(picture))
    andmask = pack_rows(mask, 1)
    return info_header(width, height * 2, bits, len(xor) + len(andmask), 0) + table + xor + andmask


def ico_bytes(images, colours, transparent=None):
    """An icon file of the given (picture, bits) images, in that order."""
    data = [icon_image(picture, colours, transparent, bits) for picture, bits in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (picture, bits), image in zip(images, data):
        size = len(picture)
        out += struct.pack("<BBBBHHII", size, size, 16 if bits == 4 else 0, 0, 1, bits,
                           len(image), offset)
        offset += len(image)
    return out + b"".join(data)


def resources():
    """Every picture: (resource number, file name, picture, colours, kind);
    an icon's picture is the list of its images, (picture, bits) each."""
    out = []
    for number, name, picture in tiles():
        out.append((number, "tile_%s.bmp" % name, picture, TILE_COLOURS, 4))
    out.append((80, "emblem.bmp", emblem(), EMBLEM_COLOURS, 4))
    out.append((90, "caption_restore.bmp", button_strip(RESTORE), BUTTON_COLOURS, 8))
    out.append((91, "caption_maximise.bmp", button_strip(MAXIMISE), BUTTON_COLOURS, 8))
    out.append((10, "emblem.ico", [(emblem_icon(), 4)], EMBLEM_COLOURS, "ico"))
    out.append((20, "help.ico", [(help_icon(), 4)], HELP_COLOURS, "ico"))
    # The program's icon, as a file manager shows it: the About box's image
    # first, then true colour at every size.
    out.append((1, "korvanix.ico", [(emblem_icon(), 4), (emblem(), 32), (emblem_icon(), 32),
                                    (emblem_icon_48(), 32)], EMBLEM_COLOURS, "ico"))
    return out


# ---------------------------------------------------------------- preview


def png_bytes(rgb_rows):
    height, width = len(rgb_rows), len(rgb_rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rgb_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def preview(pictures, path, scale=8):
    """All pictures enlarged in rows on a dark blue sheet, transparent parts
    as a checker."""
    gap = 8
    per_row = 8
    placed = []
    x = y = gap
    row_height = 0
    sheet_width = 0
    flat = []
    for number, name, picture, colours, kind in pictures:
        images = [image for image, bits in picture] if kind == "ico" else [picture]
        flat += [(image, colours) for image in images]
    for i, (picture, colours) in enumerate(flat):
        w, h = len(picture[0]) * scale, len(picture) * scale
        if i and (i % per_row == 0 or x + w > 1400):
            x = gap
            y += row_height + gap
            row_height = 0
        placed.append((x, y, picture, colours))
        x += w + gap
        sheet_width = max(sheet_width, x)
        row_height = max(row_height, h)
    sheet_height = y + row_height + gap
    sheet = [[(40, 40, 80)] * sheet_width for _ in range(sheet_height)]
    for (x0, y0, picture, colours) in placed:
        for py, row in enumerate(picture):
            for px, c in enumerate(row):
                for sy in range(scale):
                    for sx in range(scale):
                        if c == "_":
                            colour = (170, 170, 170) if ((px + py) % 2) else (230, 230, 230)
                        else:
                            colour = colours[c]
                        sheet[y0 + py * scale + sy][x0 + px * scale + sx] = colour
    with open(path, "wb") as f:
        f.write(png_bytes(sheet))


def main(argv):
    pictures = resources()
    os.makedirs(OUT, exist_ok=True)
    for number, name, picture, colours, kind in pictures:
        if kind == "ico":
            data = ico_bytes(picture, colours, "_" if "_" in colours else None)
        else:
            data = bmp_bytes(picture, colours, kind)
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    if len(argv) == 3 and argv[1] == "--preview":
        preview(pictures, argv[2])
    elif len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
