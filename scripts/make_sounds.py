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


def metal_hit(partials, seed):
    """A bullet striking steel: a click of noise, then a few inharmonic partials ringing out fast."""
    rng = random.Random(seed)
    n = int(0.35 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        click = rng.uniform(-1, 1) * math.exp(-t / 0.004)
        ring = sum(level * math.sin(2 * math.pi * f * t) * math.exp(-t / decay) for f, level, decay in partials)
        out.append(0.5 * click + 0.45 * ring)
    return out


def hit_metal_1():
    """A bright clank."""
    return metal_hit([(1250, 0.6, 0.07), (1930, 0.4, 0.05), (2870, 0.3, 0.035), (4100, 0.2, 0.02)], 3)


def hit_metal_2():
    """A duller clank, so that hits in a row do not all sound alike."""
    return metal_hit([(830, 0.6, 0.09), (1410, 0.45, 0.06), (2240, 0.3, 0.04), (3350, 0.15, 0.025)], 5)


# The gameplay music: four bars of A minor at 120 beats a minute (8 s), a loop without a seam.
BEAT = 0.5
BARS = [  # the bass note and the chord of each bar (Hz)
    (55.0, [220.0, 261.63, 329.63]),   # A minor
    (43.65, [174.61, 220.0, 261.63]),  # F major
    (65.41, [261.63, 329.63, 392.0]),  # C major
    (49.0, [196.0, 246.94, 293.66]),   # G major
]


def add_wrapped(buffer, start, samples):
    """Mixes samples in from `start`; what runs past the end comes in again at the start, so the
    loop's last notes ring on into its first beat as they would into the next round."""
    n = len(buffer)
    for i, s in enumerate(samples):
        buffer[(start + i) % n] += s


def bass_note(f, seconds):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        wave_ = sum(math.sin(2 * math.pi * k * f * t) / k for k in range(1, 7))
        out.append(0.16 * wave_ * math.exp(-t / 0.18) * min(1.0, t / 0.004))
    return out


def pad_chord(freqs, seconds):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        swell = min(1.0, t / 0.6) * min(1.0, max(0.0, seconds - t) / 0.8)
        out.append(0.035 * swell * sum(math.sin(2 * math.pi * f * t) + 0.2 * math.sin(4 * math.pi * f * t) for f in freqs))
    return out


def kick():
    n = int(0.3 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (45 + 90 * math.exp(-t / 0.04)) / RATE
        out.append(0.55 * math.sin(phase) * math.exp(-t / 0.09))
    return out


def snare(rng):
    n = int(0.2 * RATE)
    return [(0.22 * rng.uniform(-1, 1) + 0.12 * math.sin(2 * math.pi * 185 * i / RATE)) * math.exp(-i / (0.05 * RATE))
            for i in range(n)]


def hihat(rng):
    n = int(0.05 * RATE)
    out, last = [], 0.0
    for i in range(n):
        noise = rng.uniform(-1, 1)
        out.append(0.07 * (noise - last) * math.exp(-i / (0.012 * RATE)))  # the difference keeps the highs
        last = noise
    return out


def gameplay_music():
    """A short, quiet loop under the level: bass line, chords, drums. The source loops it."""
    rng = random.Random(23)
    beats = 4 * len(BARS)
    buffer = [0.0] * int(beats * BEAT * RATE)
    at = lambda beat: int(beat * BEAT * RATE)
    for bar, (root, chord) in enumerate(BARS):
        first = 4 * bar
        add_wrapped(buffer, at(first), pad_chord(chord, 4 * BEAT + 0.6))
        for eighth in range(8):
            octave = 2 if eighth in (3, 6) else 1
            add_wrapped(buffer, at(first + eighth / 2), bass_note(root * octave, BEAT / 2 + 0.1))
        for beat in range(4):
            add_wrapped(buffer, at(first + beat), kick() if beat in (0, 2) else snare(rng))
            add_wrapped(buffer, at(first + beat + 0.5), hihat(rng))
    peak = max(abs(s) for s in buffer)
    return [0.4 * s / peak for s in buffer]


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
    "hit_metal_1": hit_metal_1,
    "hit_metal_2": hit_metal_2,
    "gameplay_music": gameplay_music,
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
