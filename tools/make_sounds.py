#!/usr/bin/env python3
"""Synthesises the game's sound clips to assets/sounds/<name>.wav (44.1 kHz, 16-bit, mono), and its background
music, a seamless loop at 16 kHz to keep the file small.

Usage: make_sounds.py [OUTDIR]      (default: assets/sounds next to this tools/ folder)

Standard library only. Noise comes from a generator seeded by each clip's name, so every run writes the same bytes;
files are rewritten only when their bytes change. Each clip is normalised to a peak of -2 dBFS and ends in
a short fade, so nothing clips and nothing clicks at the end.
"""
import math
import os
import random
import struct
import sys
import wave
import zlib

RATE = 44100
PEAK = 0.79  # about -2 dBFS


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(out, part, at=0.0, gain=1.0):
    start = int(at * RATE)
    if len(out) < start + len(part):
        out.extend([0.0] * (start + len(part) - len(out)))
    for i, v in enumerate(part):
        out[start + i] += v * gain
    return out


def envelope(n, attack, decay):
    """Exponential decay after a short linear attack (both in seconds)."""
    a = max(1, int(attack * RATE))
    return [(i / a) if i < a else math.exp(-(i - a) / (decay * RATE)) for i in range(n)]


def tone(freq, seconds, attack=0.004, decay=0.1, partials=((1, 1.0),), glide=0.0):
    """A sum of sine partials; `glide` bends the pitch by that many octaves over the clip."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out = []
    phase = [0.0] * len(partials)
    for i in range(n):
        f = freq * (2.0 ** (glide * i / n))
        v = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * mult / RATE
            v += amp * math.sin(phase[k])
        out.append(v * env[i])
    return out


def bell(freq, seconds, decay):
    # Slightly inharmonic upper partials, dying faster than the fundamental, sound like a small chime.
    n = int(seconds * RATE)
    partials = ((1.0, 1.0, decay), (2.01, 0.45, decay * 0.5), (3.02, 0.2, decay * 0.3), (4.2, 0.1, decay * 0.2))
    out = [0.0] * n
    a = int(0.002 * RATE)
    for mult, amp, d in partials:
        w = 2 * math.pi * freq * mult / RATE
        for i in range(n):
            env = (i / a) if i < a else math.exp(-(i - a) / (d * RATE))
            out[i] += amp * env * math.sin(w * i)
    return out


def bandpass_noise(rng, seconds, centre_from, centre_to, q, shape):
    """White noise through a resonant band-pass whose centre sweeps geometrically; `shape(t)` is the gain."""
    n = int(seconds * RATE)
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for i in range(n):
        t = i / n
        fc = centre_from * (centre_to / centre_from) ** t
        w = 2 * math.pi * fc / RATE
        alpha = math.sin(w) / (2 * q)
        b0, b2 = alpha, -alpha
        a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
        x = rng.uniform(-1.0, 1.0)
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y * shape(t))
    return out


def lowpass(samples, cutoff):
    k = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = []
    for v in samples:
        y += k * (v - y)
        out.append(y)
    return out


def finish(samples, fade=0.01, level=1.0):
    """Fades both ends (a jump from or to silence is heard as a click) and sets the peak to `level` x PEAK."""
    n = len(samples)
    f = min(n, int(fade * RATE))
    for i in range(f):
        samples[n - f + i] *= 1.0 - (i + 1) / f
    ramp = min(n, int(0.0015 * RATE))
    for i in range(ramp):
        samples[i] *= i / ramp
    peak = max(1e-9, max(abs(v) for v in samples))
    return [v * PEAK * level / peak for v in samples]


def note(name):
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    octave = int(name[-1])
    semis = steps[name[0]] + (1 if "#" in name else 0) + 12 * (octave - 4)
    return 440.0 * 2 ** (semis / 12)


# ---------------------------------------------------------------- the clips


def place(rng):
    # A soft wooden "tock": a low thump that drops in pitch, with a tiny click of noise on the attack.
    out = tone(260, 0.16, attack=0.002, decay=0.045, partials=((1, 1.0), (2, 0.3), (3.1, 0.08)), glide=-0.5)
    click = lowpass([rng.uniform(-1, 1) for _ in range(int(0.012 * RATE))], 3000)
    click = [v * math.exp(-i / (0.002 * RATE)) for i, v in enumerate(click)]
    return finish(mix_into(out, click, 0.0, 0.6))


def explode(rng):
    # A round pop, then a bright little chime on top.
    pop = tone(180, 0.12, attack=0.001, decay=0.03, partials=((1, 1.0), (1.5, 0.4)), glide=1.0)
    noise = lowpass([rng.uniform(-1, 1) for _ in range(int(0.08 * RATE))], 1800)
    noise = [v * math.exp(-i / (0.015 * RATE)) for i, v in enumerate(noise)]
    out = mix_into(silence(0.46), pop, 0.0, 0.9)
    mix_into(out, noise, 0.0, 0.8)
    mix_into(out, bell(note("E6"), 0.4, 0.14), 0.02, 0.55)
    mix_into(out, bell(note("B6"), 0.36, 0.12), 0.05, 0.4)
    # Quieter than the rest: a line explodes cube by cube, and the overlapping copies add up in the mixer.
    return finish(out[: int(0.46 * RATE)], 0.03, 0.7)


def switch(rng):
    # A swoosh: noise through a band-pass sweeping up, swelling and fading.
    out = bandpass_noise(rng, 0.28, 500, 3200, 2.2, lambda t: math.sin(math.pi * t) ** 2)
    return finish(out, 0.02)


def coin(rng):
    out = silence(0.34)
    partials = ((1, 1.0), (2, 0.25), (3, 0.12))
    mix_into(out, tone(note("B5"), 0.09, attack=0.002, decay=0.05, partials=partials), 0.0, 0.8)
    mix_into(out, tone(note("E6"), 0.3, attack=0.002, decay=0.09, partials=partials), 0.07, 0.9)
    return finish(out[: int(0.34 * RATE)], 0.03)


def click(rng):
    out = tone(1500, 0.04, attack=0.001, decay=0.008, partials=((1, 1.0), (2.3, 0.3)))
    return finish(out, 0.005, 0.7)


def win(rng):
    # A rising major arpeggio of chimes with a held top chord: the level-complete jingle.
    out = silence(1.05)
    for i, n in enumerate(("C5", "E5", "G5")):
        mix_into(out, bell(note(n), 0.45, 0.16), 0.11 * i, 0.5)
    for n in ("C6", "E6", "G6"):
        mix_into(out, bell(note(n), 0.7, 0.25), 0.36, 0.3)
    sparkle = bandpass_noise(rng, 0.5, 6000, 9000, 4.0, lambda t: (1 - t) ** 3)
    mix_into(out, sparkle, 0.36, 0.05)
    return finish(out[: int(1.05 * RATE)], 0.05)


def fail(rng):
    # Three soft falling notes, the last one sagging: a gentle "oh no".
    out = silence(0.85)
    soft = ((1, 1.0), (3, 0.1))
    for i, n in enumerate(("G4", "E4")):
        mix_into(out, tone(note(n), 0.22, attack=0.01, decay=0.12, partials=soft), 0.16 * i, 0.6)
    mix_into(out, tone(note("C4"), 0.5, attack=0.01, decay=0.22, partials=soft, glide=-0.08), 0.32, 0.7)
    return finish(out[: int(0.85 * RATE)], 0.05, 0.8)


# ---------------------------------------------------------------- the music

MUSIC_RATE = 16000
MUSIC_BEAT = 0.625  # 96 beats a minute
# Two bars of each chord, lowest note first; the loop is the eight bars, 20 s.
MUSIC_CHORDS = (("C3", "E3", "G3", "B3"), ("A2", "E3", "G3", "C4"), ("F2", "A3", "C4", "E4"), ("G2", "B3", "D4", "E4"))
# (beat, note, beats held) over the 32 beats: a slow pentatonic line of soft chimes, sparse enough to sit
# under the game's own sounds.
MUSIC_MELODY = (
    (0, "E5", 2), (2, "G5", 1), (3, "D5", 1), (4, "C5", 3), (7, "D5", 1),
    (8, "E5", 2), (10, "C5", 1), (11, "A4", 1), (12, "C5", 4),
    (16, "A4", 2), (18, "C5", 1), (19, "E5", 1), (20, "G5", 3), (23, "E5", 1),
    (24, "D5", 2), (26, "B4", 1), (27, "D5", 1), (28, "G4", 4),
)


def add_wrapped(out, start, part):
    """Adds `part` into the loop `out` from sample `start`, wrapping past the end, so the tail of the last
    bars sounds over the first ones and the loop has no seam."""
    n = len(out)
    for i, v in enumerate(part):
        out[(start + i) % n] += v


def soft_note(freq, seconds, attack, release, partials, rate, vibrato=0.0):
    """A held note with a slow rise and fall; `vibrato` detunes gently (in cents) over a few seconds."""
    n = int(seconds * rate)
    a, r = max(1, int(attack * rate)), max(1, int(release * rate))
    out = [0.0] * n
    for mult, amp, cents in partials:
        f = freq * mult * 2 ** (cents / 1200)
        phase = 0.0
        for i in range(n):
            wobble = 1.0 + vibrato * math.sin(2 * math.pi * 0.23 * i / rate) / 1731.0
            phase += 2 * math.pi * f * wobble / rate
            out[i] += amp * math.sin(phase)
    for i in range(n):
        rise = 0.5 - 0.5 * math.cos(math.pi * min(1.0, i / a))
        fall = 0.5 - 0.5 * math.cos(math.pi * min(1.0, (n - i) / r))
        out[i] *= rise * fall
    return out


def chime(freq, seconds, rate):
    # Like bell() but rounder: fewer, quieter upper partials, none near the 8 kHz limit of the music's rate.
    n = int(seconds * rate)
    out = [0.0] * n
    a = int(0.006 * rate)
    for mult, amp, d in ((1.0, 1.0, 0.9), (2.0, 0.25, 0.4), (3.01, 0.08, 0.25)):
        if freq * mult > 0.4 * rate:
            continue
        w = 2 * math.pi * freq * mult / rate
        for i in range(n):
            env = (i / a) if i < a else math.exp(-(i - a) / (d * rate))
            out[i] += amp * env * math.sin(w * i)
    return out


def music(rng):
    rate, beat = MUSIC_RATE, MUSIC_BEAT
    bars = 2 * len(MUSIC_CHORDS)
    out = [0.0] * int(round(bars * 4 * beat * rate))
    chord_seconds = 8 * beat
    for k, chord in enumerate(MUSIC_CHORDS):
        start = int(round(k * chord_seconds * rate))
        # Pad: each chord rises over a second and fades into the next one, a little detuned for warmth.
        for name in chord[1:]:
            pad = soft_note(note(name), chord_seconds + 1.6, 1.2, 2.0,
                            ((1, 0.5, -4), (1, 0.5, 4), (2, 0.12, 0)), rate, vibrato=3.0)
            add_wrapped(out, start, [v * 0.16 for v in pad])
        # Bass: the root on each bar's first beat, round and long.
        for bar in range(2):
            bass = soft_note(note(chord[0]), 4 * beat + 0.8, 0.05, 1.6, ((1, 1.0, 0), (2, 0.25, 0)), rate)
            add_wrapped(out, start + int(round(bar * 4 * beat * rate)), [v * 0.3 for v in bass])
    for at, name, held in MUSIC_MELODY:
        tone_ = chime(note(name), held * beat + 1.2, rate)
        add_wrapped(out, int(round(at * beat * rate)), [v * 0.22 for v in tone_])
        # A quiet echo a beat and a half later, off to the side of the beat.
        add_wrapped(out, int(round((at + 1.5) * beat * rate)), [v * 0.06 for v in tone_])
    # No fades: the loop is continuous, its end runs into its start.
    peak = max(1e-9, max(abs(v) for v in out))
    return [v * PEAK * 0.85 / peak for v in out]


CLIPS = {
    # Named by the game's sound templates.
    "BlockPlaceSound": place,
    "BlockExplodeSound": explode,
    "BlockSwitchSound": switch,
    # Ready for the interface; nothing plays them yet.
    "CoinSound": coin,
    "ButtonClickSound": click,
    "LevelCompleteSound": win,
    "LevelFailSound": fail,
}

# Looped by the game, so written at their own rate and without the clips' end fades.
MUSIC = {
    "BackgroundMusic": music,
}


def encode(samples):
    frames = bytearray()
    for v in samples:
        frames += struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
    return bytes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "assets", "sounds"))
    os.makedirs(outdir, exist_ok=True)
    written = 0
    jobs = [(name, make, RATE) for name, make in sorted(CLIPS.items())]
    jobs += [(name, make, MUSIC_RATE) for name, make in sorted(MUSIC.items())]
    for name, make, rate in jobs:
        # Seeded by the clip's name, so adding a clip leaves the others' bytes alone.
        rng = random.Random(zlib.crc32(name.encode()))
        frames = encode(make(rng))
        path = os.path.join(outdir, name + ".wav")
        tmp = path + ".tmp"
        with wave.open(tmp, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(frames)
        with open(tmp, "rb") as f:
            new = f.read()
        try:
            with open(path, "rb") as f:
                same = f.read() == new
        except FileNotFoundError:
            same = False
        if same:
            os.remove(tmp)
        else:
            os.replace(tmp, path)
            written += 1
        print(f"{name}: {len(frames) / 2 / rate:.2f} s")
    print(f"{written} sound(s) written to {outdir}")


if __name__ == "__main__":
    main()
