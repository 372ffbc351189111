#!/usr/bin/env python3
"""Writes the sounds of the built-in game "Coral Leap": its tune as a standard MIDI file and
its effects as WAV (16-bit mono PCM) and MP3 files. Everything is synthesised here from sine
waves, noise and envelopes; the MP3 files are encoded by `lame` (Debian package `lame`).
The results are checked in, so builds never need this script. Usage:
    python3 tools/gamesounds/make_sounds.py src/game/res/snd
"""
import math
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

RATE = 22050


# ---- MIDI ------------------------------------------------------------------------------------


def variable_length(value):
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(groups))


def midi_file(events, division):
    """events: (tick, bytes) pairs on one track; writes a format 0 file."""
    track = bytearray()
    last = 0
    for tick, data in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80)):
        track += variable_length(tick - last) + data
        last = tick
    track += b"\x00\xff\x2f\x00"
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, division)
    return header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def note(events, channel, tick, length, pitch, velocity):
    events.append((tick, bytes((0x90 | channel, pitch, velocity))))
    events.append((tick + length, bytes((0x80 | channel, pitch, 0))))


def tune():
    """A bouncy eight-bar loop in F major: marimba melody, plucked bass, soft shaker."""
    division = 96
    beat = division
    events = [(0, b"\xff\x51\x03" + (60000000 // 132).to_bytes(3, "big")),
              (0, bytes((0xC0, 12))),   # marimba
              (0, bytes((0xC1, 33))),   # finger bass
              (0, bytes((0xC2, 11))),   # vibraphone for the chords
              (0, bytes((0xB0, 7, 110))), (0, bytes((0xB1, 7, 100))), (0, bytes((0xB2, 7, 60)))]
    # Melody: (beat offset in eighths, length in eighths, pitch); two bars per line.
    melody = [
        (0, 1, 72), (1, 1, 77), (2, 1, 81), (3, 1, 77), (4, 2, 84), (6, 2, 81),
        (8, 1, 79), (9, 1, 77), (10, 2, 74), (12, 4, 76),
        (16, 1, 70), (17, 1, 74), (18, 1, 77), (19, 1, 74), (20, 2, 82), (22, 2, 79),
        (24, 1, 77), (25, 1, 76), (26, 2, 72), (28, 4, 74),
        (32, 1, 72), (33, 1, 77), (34, 1, 81), (35, 1, 77), (36, 2, 84), (38, 2, 86),
        (40, 1, 84), (41, 1, 81), (42, 2, 79), (44, 4, 81),
        (48, 1, 82), (49, 1, 81), (50, 1, 79), (51, 1, 77), (52, 2, 79), (54, 2, 76),
        (56, 6, 77),
    ]
    for start, length, pitch in melody:
        note(events, 0, start * beat // 2, length * beat // 2 - 6, pitch, 100)
    roots = [41, 41, 46, 46, 41, 38, 43, 41]  # F F Bb Bb F D(m) G(m)/C F
    chords = [(65, 69, 72), (65, 69, 72), (65, 70, 74), (65, 70, 74),
              (65, 69, 72), (62, 65, 69), (64, 67, 70), (65, 69, 72)]
    for bar, root in enumerate(roots):
        start = bar * 4 * beat
        for step, offset in enumerate((0, 7, 12, 7)):
            note(events, 1, start + step * beat, beat - 10, root + offset, 96)
        for pitch in chords[bar]:
            note(events, 2, start, 2 * beat - 8, pitch, 50)
            note(events, 2, start + 2 * beat, 2 * beat - 8, pitch, 42)
        for eighth in range(8):
            note(events, 9, start + eighth * beat // 2, beat // 4, 70, 58 if eighth % 2 else 80)
    return midi_file(events, division)


# ---- Sampled effects -------------------------------------------------------------------------


class Noise:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def render(seconds, sample):
    return [max(-1.0, min(1.0, sample(i / RATE))) for i in range(int(seconds * RATE))]


def bounce():
    """A rubbery 'boing': a sine sweeping up with a fast decay."""
    phase = [0.0]

    def sample(t):
        freq = 260 + 900 * t / 0.16
        phase[0] += 2 * math.pi * freq / RATE
        return 0.7 * math.sin(phase[0]) * math.exp(-t * 18) * min(1.0, t * 400)

    return render(0.18, sample)


def crumble():
    """Coral breaking: filtered noise crackles that thin out."""
    noise = Noise(5)
    low = [0.0]

    def sample(t):
        low[0] += 0.35 * (noise.next() - low[0])
        crackle = 1.0 if int(t * 90) % 3 else 0.4
        return 0.9 * low[0] * crackle * math.exp(-t * 7)

    return render(0.4, sample)


def chime():
    """Collecting a pearl: two bell partials a fifth apart."""
    def sample(t):
        second = 0.0 if t < 0.07 else math.sin(2 * math.pi * 1568 * (t - 0.07)) * math.exp(-(t - 0.07) * 9)
        return 0.35 * (math.sin(2 * math.pi * 1047 * t) * math.exp(-t * 9) + second)

    return render(0.45, sample)


def game_over():
    """The end of a round: three falling notes with a soft square tone."""
    notes = [(0.0, 523), (0.18, 415), (0.36, 330)]

    def sample(t):
        value = 0.0
        for start, freq in notes:
            if t >= start:
                local = t - start
                square = 1.0 if math.sin(2 * math.pi * freq * local) >= 0 else -1.0
                value += 0.22 * square * math.exp(-local * 5) * min(1.0, local * 300)
        return value

    return render(0.9, sample)


def wav_bytes(samples):
    pcm = b"".join(struct.pack("<h", int(round(s * 32000))) for s in samples)
    return (b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVE" +
            b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) +
            b"data" + struct.pack("<I", len(pcm)) + pcm)


def write_mp3(path, samples):
    lame = shutil.which("lame")
    if not lame:
        sys.exit("make_sounds: `lame` is needed for the MP3 effects (Debian package lame)")
    with tempfile.TemporaryDirectory() as work:
        source = Path(work) / "effect.wav"
        source.write_bytes(wav_bytes(samples))
        subprocess.run([lame, "--quiet", "-b", "64", "--resample", "22.05", str(source),
                        str(path)], check=True)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "src/game/res/snd")
    out.mkdir(parents=True, exist_ok=True)
    (out / "tune.mid").write_bytes(tune())
    (out / "bounce.wav").write_bytes(wav_bytes(bounce()))
    (out / "gameover.wav").write_bytes(wav_bytes(game_over()))
    write_mp3(out / "crumble.mp3", crumble())
    write_mp3(out / "pearl.mp3", chime())
    for name in sorted(p.name for p in out.iterdir()):
        print("wrote", out / name)


if __name__ == "__main__":
    main()
