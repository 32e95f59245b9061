#!/usr/bin/env python3
"""Writes the ad layer's asset folder (assets/<game id>/): the consent, splash and disclaimer
pictures, drawn here with the standard library, and the enciphered local configuration, loading
texts and privacy text, made from the plain sources in scripts/ad_assets/ with `pvgame cipher
encrypt` and the pass phrase of assets/build-settings.json.

    scripts/make_ad_assets.py --pvgame build/app/pvgame

The pictures are PNG data; the engine decodes pictures by their content, so the ".jpg" names the
game asks for hold PNG bytes.
"""
import argparse
import json
import os
import struct
import subprocess
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME_ID = "pvgame/"  # the "GameId" value: folder name and its separator
SOURCES = os.path.join(ROOT, "scripts", "ad_assets")
ENCIPHERED = ["UserDetails.xml", "LoadText.txt", "UserContent.txt"]

# A 5 x 7 pixel font for the few capital letters and signs the pictures carry.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    " ": ["00000"] * 7,
}


class Picture:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [list(colour) for _ in range(width * height)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.pixels[y * self.width + x] = list(colour)

    def frame(self, x0, y0, x1, y1, thickness, colour):
        self.rect(x0, y0, x1, y0 + thickness, colour)
        self.rect(x0, y1 - thickness, x1, y1, colour)
        self.rect(x0, y0, x0 + thickness, y1, colour)
        self.rect(x1 - thickness, y0, x1, y1, colour)

    def text(self, x, y, words, scale, colour):
        for ch in words:
            for row, bits in enumerate(GLYPHS[ch]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, colour)
            x += 6 * scale

    def tick(self, x, y, size, colour):
        """A tick mark drawn as two thick strokes inside a box of `size`."""
        stroke = max(2, size // 8)
        for i in range(size // 3):
            self.rect(x + i, y + size // 2 + i, x + i + stroke, y + size // 2 + i + stroke, colour)
        for i in range(size * 2 // 3):
            self.rect(x + size // 3 + i, y + size * 5 // 6 - i, x + size // 3 + i + stroke, y + size * 5 // 6 - i + stroke, colour)

    def png(self):
        rows = b"".join(b"\x00" + bytes(v for p in self.pixels[y * self.width:(y + 1) * self.width] for v in p)
                        for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


OLIVE = (58, 74, 46, 255)
SAND = (214, 196, 150, 255)
WHITE = (245, 245, 240, 255)
DARK = (24, 28, 22, 255)
GREEN = (70, 170, 80, 255)


def consent_picture(ticked):
    p = Picture(512, 512, OLIVE)
    p.frame(16, 16, 496, 496, 6, SAND)
    p.text(40, 60, "PRIVACY", 6, WHITE)
    p.text(40, 130, "AND ADS", 6, WHITE)
    p.rect(40, 230, 472, 236, SAND)
    p.frame(56, 290, 136, 370, 6, WHITE)
    if ticked:
        p.tick(66, 300, 60, GREEN)
    p.text(160, 312, "I AGREE", 5, WHITE)
    p.rect(136, 420, 376, 480, SAND)
    p.text(196, 436, "CONTINUE", 3, DARK)
    return p


def splash_picture():
    p = Picture(512, 512, DARK)
    p.rect(0, 330, 512, 512, OLIVE)
    for i in range(6):  # a low ridge of hills
        p.rect(i * 90, 300 - (i % 3) * 18, i * 90 + 120, 330, (46, 60, 38, 255))
    p.text(92, 120, "SOLDIER", 8, SAND)
    p.text(150, 200, "MISSIONS", 5, WHITE)
    return p


def disclaimer_picture():
    p = Picture(512, 512, DARK)
    p.frame(24, 24, 488, 488, 4, SAND)
    p.text(56, 200, "DISCLAIMER", 7, WHITE)
    p.text(120, 290, "A GAME ONLY", 5, SAND)
    return p


def encipher(pvgame, pass_file, text):
    done = subprocess.run([pvgame, "cipher", "--pass-file", pass_file, "encrypt"], input=text.encode("utf-8"),
                          capture_output=True, check=False)
    if done.returncode != 0:
        raise SystemExit("pvgame cipher encrypt failed: " + done.stderr.decode("utf-8", "replace").strip())
    return done.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pvgame", default=os.path.join(ROOT, "build", "app", "pvgame"), help="the built pvgame program")
    args = parser.parse_args()
    folder = os.path.join(ROOT, "assets", GAME_ID)
    os.makedirs(folder, exist_ok=True)
    pictures = {"ConsentS1.jpg": consent_picture(False), "ConsentS2.jpg": consent_picture(True),
                "UserSplash.jpg": splash_picture(), "Disclaimer.png": disclaimer_picture()}
    for name, picture in pictures.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(picture.png())
    with open(os.path.join(ROOT, "assets", "build-settings.json")) as f:
        pass_phrase = json.load(f)["cipherPassPhrase"]
    with tempfile.NamedTemporaryFile("w", delete=True) as pass_file:
        pass_file.write(pass_phrase + "\n")
        pass_file.flush()
        for name in ENCIPHERED:
            with open(os.path.join(SOURCES, name), encoding="utf-8") as f:
                text = f.read()
            with open(os.path.join(folder, name), "wb") as f:
                f.write(encipher(args.pvgame, pass_file.name, text))
    print("wrote", len(pictures) + len(ENCIPHERED), "files to", os.path.relpath(folder, ROOT))


if __name__ == "__main__":
    main()
