#!/usr/bin/env python3
"""Writes the main menu's short sounds (click, tick, bounce, whoosh) into assets/sounds/ as
16-bit mono WAV files. Each is a few tones with a fading envelope; run it again to remake them.
Usage: make_menu_sounds.py [REPO_ROOT]
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


def tone(frequencies, seconds, volume=0.5, sweep=0.0):
    samples = []
    count = int(RATE * seconds)
    for n in range(count):
        t = n / RATE
        fade = (1 - n / count) ** 2
        value = sum(math.sin(2 * math.pi * (f + sweep * t) * t) for f in frequencies) / len(frequencies)
        samples.append(int(32767 * volume * fade * value))
    return samples


def write(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    folder = os.path.join(root, "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "menu_click.wav"), tone([1200, 1800], 0.06))
    write(os.path.join(folder, "menu_tick.wav"), tone([900], 0.08, 0.4))
    write(os.path.join(folder, "menu_bounce.wav"), tone([220, 330], 0.35, 0.5, sweep=400))
    write(os.path.join(folder, "menu_whoosh.wav"), tone([500, 730, 1090], 0.4, 0.3, sweep=-600))


if __name__ == "__main__":
    main()
