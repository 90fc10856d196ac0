#!/usr/bin/env python3
"""Writes the program's two notification sounds (src/assets/audio/*.wav).

Both are synthesised here, so the program ships no third-party audio:
"pop" is a short falling tone with a fast decay, "whoop" a rising sweep.
Run from anywhere: python3 tools/sounds/generate_sounds.py
"""
import math
import os
import struct
import wave

RATE = 44100
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "assets", "audio")


def write(name, samples):
    path = os.path.normpath(os.path.join(OUT, name))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767 * 0.6)) for s in samples))
    print(path)


def sweep(seconds, start_hz, end_hz, decay, attack=0.004):
    count = int(RATE * seconds)
    phase = 0.0
    samples = []
    for i in range(count):
        t = i / RATE
        hz = start_hz + (end_hz - start_hz) * (i / count)
        phase += 2 * math.pi * hz / RATE
        envelope = min(1.0, t / attack) * math.exp(-decay * t)
        samples.append(envelope * (math.sin(phase) + 0.25 * math.sin(2 * phase)))
    return samples


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("pop.wav", sweep(0.12, 900, 420, 38))
    write("whoop.wav", sweep(0.32, 380, 1250, 9, attack=0.02))
