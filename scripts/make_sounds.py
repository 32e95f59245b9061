#!/usr/bin/env python3
"""Makes the game's sounds: each one is computed here (standard library only), written as a WAV
file and encoded to OGG Vorbis with oggenc (Debian's vorbis-tools) into assets/sounds/.

Add a sound by adding a function to SOUNDS that returns its samples (floats in -1..1 at RATE).
Run: python3 scripts/make_sounds.py [--out DIR]
"""
import argparse
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100


def envelope(i, n, attack=0.005, release=0.05):
    """A short fade in and out, so a sound starts and ends without a click."""
    t, total = i / RATE, n / RATE
    return min(1.0, t / attack if attack else 1.0, (total - t) / release if release else 1.0)


def tone_a440():
    """Half a second of A (440 Hz): the reference sound the player's decode test listens for."""
    n = int(0.5 * RATE)
    return [0.5 * math.sin(2 * math.pi * 440 * i / RATE) * envelope(i, n) for i in range(n)]


def button_click():
    """A soft tick for the interface."""
    n = int(0.06 * RATE)
    return [0.6 * math.sin(2 * math.pi * 1800 * i / RATE) * math.exp(-i / (0.01 * RATE)) for i in range(n)]


def gunshot():
    """A burst of noise falling off fast, over a low thump."""
    rng = random.Random(7)
    n = int(0.25 * RATE)
    out = []
    for i in range(n):
        decay = math.exp(-i / (0.03 * RATE))
        thump = math.sin(2 * math.pi * 90 * i / RATE) * math.exp(-i / (0.05 * RATE))
        out.append(0.7 * decay * rng.uniform(-1, 1) + 0.4 * thump)
    return out


def explosion():
    """A long rumble: noise through a falling low-pass, fading out."""
    rng = random.Random(11)
    n = int(1.2 * RATE)
    out, level = [], 0.0
    for i in range(n):
        cutoff = 0.02 + 0.2 * math.exp(-i / (0.2 * RATE))
        level += cutoff * (rng.uniform(-1, 1) - level)
        out.append(min(1.0, 2.5 * level) * math.exp(-i / (0.5 * RATE)) * envelope(i, n, 0.002, 0.2))
    return out


def notes(frequencies, each=0.14, level=0.45):
    """Short notes one after another, each a sine with its octave, fading."""
    out = []
    n = int(each * RATE)
    for f in frequencies:
        for i in range(n):
            t = i / RATE
            tone = math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t)
            out.append(level * tone / 1.3 * math.exp(-t / (each * 0.6)) * envelope(i, n, 0.004, 0.03))
    return out


def level_complete():
    """A rising major arpeggio and its octave: the mission is done."""
    return notes([523.25, 659.25, 783.99, 1046.5], each=0.16)


def level_fail():
    """Three falling notes: the mission failed."""
    return notes([392.0, 329.63, 261.63], each=0.24)


SOUNDS = {
    "tone_a440": tone_a440,
    "button_click": button_click,
    "gunshot": gunshot,
    "explosion": explosion,
    "level_complete": level_complete,
    "level_fail": level_fail,
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets", "sounds"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for name, make in SOUNDS.items():
            wav = os.path.join(scratch, name + ".wav")
            write_wav(wav, make())
            ogg = os.path.join(args.out, name + ".ogg")
            # A fixed serial number keeps the files the same from one run to the next.
            subprocess.run(["oggenc", "--quiet", "--quality", "4", "--serial", "1", "-o", ogg, wav], check=True)
            print(ogg)
    return 0


if __name__ == "__main__":
    sys.exit(main())
