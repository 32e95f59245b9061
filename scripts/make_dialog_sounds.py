#!/usr/bin/env python3
"""Writes the gameplay dialogs' sounds (sounds/dialogs/*.wav): the level-complete jingle, the
level-failed jingle and the button click. Plain tones shaped by an envelope, 22,050 Hz mono,
16 bit; python3's standard library only, and the same bytes on every run.

    scripts/make_dialog_sounds.py            writes the files under the project's sounds/dialogs/
    scripts/make_dialog_sounds.py --out DIR  writes them into DIR instead

More sounds: add a function that returns samples (floats in -1..1) and a line in SOUNDS.
"""
import argparse
import math
import os
import struct
import wave

RATE = 22050
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def tone(freq, seconds, volume=0.5, attack=0.01, release=0.08, overtone=0.3):
    """A note with a soft start and end and one octave overtone."""
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * min(1.0, (seconds - t) / release)
        s = math.sin(2 * math.pi * freq * t) + overtone * math.sin(4 * math.pi * freq * t)
        out.append(volume * env * s / (1 + overtone))
    return out


def notes(freqs, each, gap=0.02, **kw):
    out = []
    for f in freqs:
        out += tone(f, each, **kw) + [0.0] * int(RATE * gap)
    return out


def level_complete():
    # C5 E5 G5, then a held C6
    return notes([523.25, 659.25, 783.99], 0.16) + tone(1046.5, 0.6, release=0.4)


def level_failed():
    # G4 F#4 F4, then a low held E4
    return notes([392.0, 369.99, 349.23], 0.22) + tone(329.63, 0.7, volume=0.45, release=0.5)


def button():
    # a short bright blip
    return tone(1318.5, 0.06, volume=0.4, attack=0.002, release=0.04, overtone=0.5)


SOUNDS = {
    "LevelComplete.wav": level_complete,
    "LevelFailed.wav": level_failed,
    "Button.wav": button,
}


def write(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(ROOT, "sounds", "dialogs"), help="folder to write into")
    args = parser.parse_args()
    for name, make in SOUNDS.items():
        write(os.path.join(args.out, name), make())


if __name__ == "__main__":
    main()
