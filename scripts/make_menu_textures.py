#!/usr/bin/env python3
"""Writes the menu soldier's skins into assets/textures/: four body textures (camouflage in
blotches of two colours) and four head textures (skin tone and a helmet band), 32 x 32 RGBA PNG.
Usage: make_menu_textures.py [REPO_ROOT]
"""
import os
import struct
import sys
import zlib

SIZE = 32
BODIES = [((74, 92, 58), (46, 58, 38)), ((140, 120, 86), (98, 82, 60)),
          ((92, 98, 104), (58, 62, 68)), ((40, 52, 80), (24, 30, 50))]
HEADS = [((206, 160, 120), (60, 70, 50)), ((150, 104, 72), (120, 100, 70)),
         ((224, 184, 150), (70, 74, 80)), ((110, 74, 50), (30, 36, 60))]


def png(pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in (*px, 255)) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def camouflage(light, dark):
    # Blotches from a fixed pattern of sine-free integer noise, the same on every run.
    return [[dark if ((x * 7 + y * 13) ^ (x * y)) % 5 < 2 else light for x in range(SIZE)] for y in range(SIZE)]


def head(skin, helmet):
    return [[helmet if y < SIZE // 3 else skin for x in range(SIZE)] for y in range(SIZE)]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    folder = os.path.join(root, "assets", "textures")
    os.makedirs(folder, exist_ok=True)
    for i, (light, dark) in enumerate(BODIES):
        with open(os.path.join(folder, f"soldier_skin_{i}.png"), "wb") as out:
            out.write(png(camouflage(light, dark)))
    for i, (skin, helmet) in enumerate(HEADS):
        with open(os.path.join(folder, f"soldier_head_{i}.png"), "wb") as out:
            out.write(png(head(skin, helmet)))


if __name__ == "__main__":
    main()
