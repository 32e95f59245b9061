#!/usr/bin/env python3
"""Makes the game's surface pictures: each one computed here (standard library only) and written
as a PNG into assets/textures/. They are light patterns on grey, so that a material's colour tints
them into its look (the walls' and grounds' six looks share one picture each).

Add a picture by adding a function to TEXTURES that returns rows of (r, g, b) bytes.
Run: python3 scripts/make_textures.py [--out DIR]
"""
import argparse
import os
import random
import struct
import sys
import zlib

SIZE = 64


def grey(v):
    v = max(0, min(255, int(v)))
    return (v, v, v)


def bricks():
    """Four courses of two bricks each, every other course offset by half a brick, in mortar."""
    rng = random.Random(3)
    shade = {}
    rows = []
    for y in range(SIZE):
        course, in_course = divmod(y, SIZE // 4)
        offset = (SIZE // 4) if course % 2 else 0
        row = []
        for x in range(SIZE):
            brick, in_brick = divmod((x + offset) % SIZE, SIZE // 2)
            if in_course < 2 or in_brick < 2:
                row.append(grey(120))
                continue
            key = (course, brick)
            shade.setdefault(key, rng.uniform(205, 250))
            row.append(grey(shade[key] + rng.uniform(-12, 12)))
        rows.append(row)
    return rows


def ground():
    """Soft speckles over light grey: earth and grass once tinted."""
    rng = random.Random(5)
    cells = [[rng.uniform(200, 245) for _ in range(8)] for _ in range(8)]
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            base = cells[y // 8][x // 8] * 0.5 + cells[(y // 8 + 1) % 8][(x // 8 + 1) % 8] * 0.5
            row.append(grey(base + rng.uniform(-18, 18)))
        rows.append(row)
    return rows


def planks():
    """Three boards across, with dark gaps and a frame: the crates."""
    rng = random.Random(9)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            edge = x < 4 or x >= SIZE - 4 or y < 4 or y >= SIZE - 4
            gap = (y % (SIZE // 3)) < 1
            grain = 225 + 12 * ((x * 7 + y * 3) % 11 - 5) / 5
            row.append(grey(150 if edge else 110 if gap else grain + rng.uniform(-6, 6)))
        rows.append(row)
    return rows


TEXTURES = {"bricks": bricks, "ground": ground, "planks": planks}


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(channel for pixel in row for channel in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets", "textures"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in TEXTURES.items():
        path = os.path.join(args.out, name + ".png")
        write_png(path, make())
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
