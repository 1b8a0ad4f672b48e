#!/usr/bin/env python3
"""Synthesises the game's small sound clips as 16-bit mono WAV files beside this script,
each with its AudioClip asset (name.json). Deterministic: the same files on every run."""
import json
import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))


def envelope(i, count, attack=0.005, release=0.05):
    t = i / RATE
    rest = (count - i) / RATE
    return min(1.0, t / attack if attack else 1.0, rest / release if release else 1.0)


def tone(freq, seconds, volume=0.5, drop=0.0):
    count = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(count):
        f = freq * (1.0 - drop * i / count)
        phase += 2 * math.pi * f / RATE
        out.append(volume * math.sin(phase) * envelope(i, count))
    return out


def noise(seconds, volume=0.6, decay=8.0, seed=1):
    rng = random.Random(seed)
    count = int(seconds * RATE)
    return [volume * rng.uniform(-1, 1) * math.exp(-decay * i / RATE) * envelope(i, count, 0.001) for i in range(count)]


def mix(*parts):
    out = [0.0] * max(len(p) for p in parts)
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def heartbeat():
    beat = mix(tone(55, 0.12, 0.8, 0.3), noise(0.05, 0.2, 40))
    gap = [0.0] * int(0.18 * RATE)
    rest = [0.0] * int(0.5 * RATE)
    return beat + gap + beat + rest


def music(seconds, notes, volume=0.25):
    step = seconds / len(notes)
    out = []
    for n in notes:
        out += mix(tone(n, step, volume), tone(n * 1.5, step, volume * 0.4))
    return out


CLIPS = {
    "click": tone(1200, 0.05, 0.4),
    "shot": mix(noise(0.6, 0.9, 9, seed=7), tone(90, 0.3, 0.5, 0.6)),
    "explosion": noise(1.2, 0.9, 3, seed=11),
    "scope": tone(700, 0.15, 0.3, -0.5),
    "breath": noise(0.8, 0.15, 2, seed=3),
    "heartbeat": heartbeat(),
    "enemy_killed": tone(880, 0.12, 0.4) + tone(1320, 0.18, 0.4),
    "menu_music": music(4.0, [262, 330, 392, 330, 294, 349, 440, 349]),
    "mission_music": music(4.0, [196, 196, 233, 262, 196, 175, 196, 147]),
    "level_complete": music(1.5, [392, 494, 587, 784]),
    "level_fail": music(1.5, [330, 294, 262, 196]),
}


def write(name, samples):
    path = os.path.join(HERE, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))
    with open(os.path.join(HERE, name + ".json"), "w") as f:
        json.dump({"type": "AudioClip", "fields": {"file": "audio/" + name + ".wav"}}, f)
        f.write("\n")


if __name__ == "__main__":
    for clip_name, clip_samples in CLIPS.items():
        write(clip_name, clip_samples)
