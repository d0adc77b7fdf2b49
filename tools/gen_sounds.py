#!/usr/bin/env python3
"""Writes the game's sounds: assets/SoundEffect/*.wav and the looping tune assets/Music/BgMusic.wav.

Every sound is synthesised from sine, triangle and noise voices with a fixed seed, so running the
script again writes the same bytes. Clips are 16-bit mono at 22050 Hz, all together far below
2 MiB. An explosion peaks at a third of full scale, so that three blasts at once still do not clip;
the tune is rendered on a ring, so that notes ringing past its end sound again at its start and the
loop has no seam.

Usage: tools/gen_sounds.py [ASSETS_DIR]      write the files
       tools/gen_sounds.py --check [ASSETS_DIR]  exit 1 unless the files there are what it would write
"""

import io
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TWO_PI = 2 * math.pi
MAX_TOTAL_BYTES = 2 * 1024 * 1024


def samples(seconds):
    return int(round(seconds * RATE))


def env_exp(i, n, attack, decay):
    """Linear attack of `attack` seconds, then exponential decay with time constant `decay`."""
    t = i / RATE
    a = samples(attack)
    if i < a:
        return i / max(a, 1)
    return math.exp(-(t - attack) / decay) * min(1.0, (n - i) / (0.005 * RATE))


def tone(seconds, freq_at, attack=0.005, decay=0.1, shape="sine", harmonics=()):
    """A voice whose frequency follows freq_at(t); harmonics are (multiple, level) pairs."""
    n = samples(seconds)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += TWO_PI * freq_at(t) / RATE
        if shape == "triangle":
            p = (phase / TWO_PI) % 1.0
            v = 4 * abs(p - 0.5) - 1
        else:
            v = math.sin(phase)
        for mult, level in harmonics:
            v += level * math.sin(phase * mult)
        out[i] = v * env_exp(i, n, attack, decay)
    return out


def noise(seconds, rng, cutoff_at, attack=0.002, decay=0.2):
    """White noise through a one-pole low-pass whose cutoff follows cutoff_at(t)."""
    n = samples(seconds)
    out = [0.0] * n
    y = 0.0
    for i in range(n):
        t = i / RATE
        alpha = 1 - math.exp(-TWO_PI * cutoff_at(t) / RATE)
        y += alpha * (rng.uniform(-1, 1) - y)
        out[i] = y * env_exp(i, n, attack, decay)
    return out


def mix(*parts):
    """Sums (offset seconds, level, samples) parts."""
    n = max(samples(off) + len(s) for off, _, s in parts)
    out = [0.0] * n
    for off, level, s in parts:
        start = samples(off)
        for i, v in enumerate(s):
            out[start + i] += level * v
    return out


def normalise(s, peak):
    top = max(abs(v) for v in s) or 1.0
    return [v * peak / top for v in s]


def glide(f0, f1, seconds):
    return lambda t: f0 * (f1 / f0) ** min(t / seconds, 1.0)


def note(name):
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[name[0]] + (1 if "#" in name else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((semis - 9 + 12 * (octave - 4)) / 12)


def effects(rng):
    s = {}
    # A burst of noise whose brightness falls as it fades, over a thump dropping in pitch, driven
    # into soft saturation so that it is loud for its peak.
    blast = normalise(mix(
        (0, 1.0, noise(0.9, rng, glide(5000, 250, 0.6), attack=0.003, decay=0.28)),
        (0, 0.9, tone(0.7, glide(140, 38, 0.5), attack=0.004, decay=0.18)),
    ), 1.0)
    s["Explode"] = normalise([math.tanh(3 * v) for v in blast], 0.33)
    # A soft wooden knock.
    s["LayBomb"] = normalise(mix(
        (0, 1.0, tone(0.14, glide(330, 150, 0.1), attack=0.002, decay=0.04, harmonics=((2, 0.3),))),
        (0, 0.3, noise(0.03, rng, lambda t: 3000, attack=0.001, decay=0.008)),
    ), 0.5)
    s["FuseTick"] = normalise(tone(0.05, lambda t: 2100, attack=0.001, decay=0.012, harmonics=((1.5, 0.4),)), 0.35)
    # Two rising bell notes.
    bell = ((2, 0.25), (3, 0.1))
    s["ItemPickUp"] = normalise(mix(
        (0, 1.0, tone(0.3, lambda t: note("A5"), decay=0.12, harmonics=bell)),
        (0.07, 1.0, tone(0.35, lambda t: note("E6"), decay=0.15, harmonics=bell)),
    ), 0.45)
    s["Gold"] = normalise(mix(
        (0, 1.0, tone(0.12, lambda t: note("B5"), decay=0.05, shape="triangle")),
        (0.08, 1.0, tone(0.4, lambda t: note("E6"), decay=0.16, shape="triangle")),
    ), 0.4)
    # A pop: a quick downward chirp with a puff of noise.
    s["EnemyDie"] = normalise(mix(
        (0, 1.0, tone(0.18, glide(700, 140, 0.15), attack=0.001, decay=0.06)),
        (0, 0.5, noise(0.08, rng, lambda t: 2500, attack=0.001, decay=0.025)),
    ), 0.5)
    # A falling, wobbling whistle.
    s["HeroDie"] = normalise(tone(
        0.9, lambda t: glide(700, 180, 0.8)(t) * (1 + 0.03 * math.sin(TWO_PI * 9 * t)),
        attack=0.01, decay=0.35, shape="triangle"), 0.45)
    # A rising rush of noise.
    s["MachineFire"] = normalise(noise(0.45, rng, glide(400, 4000, 0.35), attack=0.06, decay=0.15), 0.4)
    s["Click"] = normalise(mix(
        (0, 1.0, tone(0.04, lambda t: 1600, attack=0.0005, decay=0.008)),
        (0, 0.4, noise(0.02, rng, lambda t: 6000, attack=0.0005, decay=0.004)),
    ), 0.4)
    arpeggio = lambda notes, step, length, decay: mix(*[
        (k * step, 1.0, tone(length, (lambda f: lambda t: f)(note(n)), decay=decay, shape="triangle",
                             harmonics=((2, 0.2),)))
        for k, n in enumerate(notes)])
    s["Win"] = normalise(arpeggio(["C5", "E5", "G5", "C6", "E6"], 0.11, 0.9, 0.3), 0.5)
    s["Lose"] = normalise(arpeggio(["G4", "F#4", "F4", "E4"], 0.28, 0.9, 0.35), 0.5)
    return s


def music():
    """Four bars at 120 beats a minute (8 s): bass, chords and a light lead over C - Am - F - G."""
    bars = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]),
            ("F2", ["F3", "A3", "C4"]), ("G2", ["G3", "B3", "D4"])]
    lead = ["E5", "G5", "C6", "G5", "E5", "C5", "E5", "A5", "C6", "A5", "E5", "C5",
            "F5", "A5", "C6", "A5", "F5", "C5", "D5", "G5", "B5", "G5", "D5", "B4"]
    beat = 0.5
    n = samples(8.0)
    ring = [0.0] * n

    def add(off, level, s):
        start = samples(off)
        for i, v in enumerate(s):
            ring[(start + i) % n] += level * v

    for b, (bass, chord) in enumerate(bars):
        t0 = b * 4 * beat
        for k in range(4):
            add(t0 + k * beat, 0.5, tone(0.45, (lambda f: lambda t: f)(note(bass)), attack=0.01,
                                         decay=0.2, shape="triangle"))
        for k in (1, 3):
            for c in chord:
                add(t0 + k * beat, 0.12, tone(0.4, (lambda f: lambda t: f)(note(c)), attack=0.01, decay=0.15))
    for k, ln in enumerate(lead):
        add(k * (8.0 / len(lead)), 0.22, tone(0.5, (lambda f: lambda t: f)(note(ln)), attack=0.008,
                                               decay=0.18, harmonics=((2, 0.15),)))
    return normalise(ring, 0.22)


def wav_bytes(s):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in s))
    return buf.getvalue()


def build():
    rng = random.Random(25)
    files = {os.path.join("SoundEffect", name + ".wav"): wav_bytes(s) for name, s in effects(rng).items()}
    files[os.path.join("Music", "BgMusic.wav")] = wav_bytes(music())
    return files


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    assets = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    files = build()
    total = sum(len(b) for b in files.values())
    if total >= MAX_TOTAL_BYTES:
        print(f"gen_sounds: {total} bytes in all, over the {MAX_TOTAL_BYTES} limit", file=sys.stderr)
        return 1
    stale = []
    for rel, data in sorted(files.items()):
        path = os.path.join(assets, rel)
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(rel)
            except OSError:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if stale:
        print("gen_sounds: not what the generator writes (run tools/gen_sounds.py): " + ", ".join(stale),
              file=sys.stderr)
        return 1
    print(f"gen_sounds: {len(files)} clips, {total} bytes" + (" match" if check else " written"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
