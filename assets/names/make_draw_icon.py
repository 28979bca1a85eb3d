#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

"""Writes draw_icon.png beside this script: the draw window's 32 x 32 icon, a turning
spinner bar over a name box on the draw window's green, as a palette image."""

import math
import os
import struct
import zlib

SIZE = 32
SUB = 4  # samples per pixel side; each pixel takes the colour most of its samples fall in
# Palette index: colour (RGB). 0 is transparent.
PALETTE = [(0, 0, 0), (0xC0, 0xFF, 0xC0), (0x20, 0x80, 0x20), (0xFF, 0x80, 0x80),
           (0xFF, 0xFF, 0x80), (0x00, 0x00, 0xFF)]


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def colour_at(x, y):
    # A rounded square: the window, with a dark green edge.
    r = 6.0
    cx, cy = min(max(x, r), SIZE - r), min(max(y, r), SIZE - r)
    edge = math.hypot(x - cx, y - cy)
    if edge > r:
        return 0
    if edge > r - 1.5 or x < 1.5 or y < 1.5 or x > SIZE - 1.5 or y > SIZE - 1.5:
        return 2
    # The name box near the bottom: yellow with a blue rim.
    if 5 <= x <= 27 and 23 <= y <= 29:
        return 5 if x < 6 or x > 26 or y < 24 or y > 28 else 4
    # The spinner: a slanted bar in the middle.
    if distance_to_segment(x, y, 11.0, 20.0, 21.0, 4.0) < 1.9:
        return 3
    return 1


def pixels():
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            votes = [0] * len(PALETTE)
            for sy in range(SUB):
                for sx in range(SUB):
                    votes[colour_at(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB)] += 1
            row.append(votes.index(max(votes)))
        rows.append(row)
    return rows


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def main():
    raw = b"".join(b"\0" + bytes(row) for row in pixels())
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
    png += chunk(b"tRNS", b"\0")
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    folder = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(folder, "draw_icon.png"), "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
