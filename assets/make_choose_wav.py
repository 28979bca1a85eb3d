#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

"""Writes program/choose.wav: the winner's sound, a rising bell-like arpeggio on C major
that rings out as a chord. Mono, 44.1 kHz, 16 bits, about 1.6 s. Run it from anywhere;
the file lands beside this script, in program/."""

import math
import os
import struct
import wave

RATE = 44100
LENGTH = 1.6  # seconds
# C6, E6, G6, C7: each note enters 110 ms after the one before and rings to the end.
NOTES = [(1046.50, 0.00), (1318.51, 0.11), (1567.98, 0.22), (2093.00, 0.33)]
# A bright, bell-like tone: the fundamental, two overtones, and a quick shimmer.
PARTIALS = [(1.0, 1.00, 2.2), (2.0, 0.30, 4.5), (3.0, 0.10, 7.0)]
ATTACK = 0.004  # seconds: short enough to sound struck, long enough not to click
PEAK = 0.70  # of full scale, so the chord never clips


def sample(t):
    value = 0.0
    for frequency, start in NOTES:
        age = t - start
        if age < 0:
            continue
        rise = min(1.0, age / ATTACK)
        for multiple, weight, decay in PARTIALS:
            value += (weight * rise * math.exp(-decay * age)
                      * math.sin(2 * math.pi * frequency * multiple * age))
    # A gentle fade over the last 150 ms, so the end does not click.
    tail = LENGTH - t
    if tail < 0.15:
        value *= max(0.0, tail / 0.15)
    return value


def main():
    count = int(RATE * LENGTH)
    values = [sample(i / RATE) for i in range(count)]
    scale = PEAK / max(abs(v) for v in values)
    frames = b"".join(struct.pack("<h", round(v * scale * 32767)) for v in values)
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "program")
    os.makedirs(folder, exist_ok=True)
    with wave.open(os.path.join(folder, "choose.wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


if __name__ == "__main__":
    main()
