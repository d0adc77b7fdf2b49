#!/usr/bin/env python3
"""Plays the game under SDL's disk audio driver, which writes the mixed output to a file, and finds
the explosion in it: the game says (with --verbose) at which output frame each sound starts; the
output right after the blast must be much louder than the music just before the bomb was laid,
and must not clip.

Usage: sound_blast_test.py BLASTGRID INPUT_SCRIPT DATA_DIR OUTPUT_RAW
"""

import math
import os
import re
import struct
import subprocess
import sys

RATE = 44100  # the mixer's frames a second, as the game's log line says
FRAME_BYTES = 4  # 16-bit stereo


def main(blastgrid, script, data_dir, raw_path):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw_path)
    env.pop("DISPLAY", None)
    # In real time: the driver writes the output at the wall clock's pace, so a game drawing faster
    # than that would quit before the blast has been heard.
    run = subprocess.run([blastgrid, "--window", "1280x720", "--frames", "3000", "--seed", "1", "--verbose",
                          "--real-time", "--data-dir", data_dir, "--input-script", script],
                         env=env, stderr=subprocess.PIPE, text=True, errors="replace", timeout=120)
    log = run.stderr
    failures = []
    if run.returncode != 0:
        failures.append(f"the game exited with {run.returncode}")
    if f'driver "disk" at {RATE} Hz' not in log:
        failures.append("the mixer did not open on the disk driver at 44100 Hz")
    starts = {}
    for name, frame in re.findall(r'Audio: "(\w+)" starts at output frame (\d+)', log):
        starts.setdefault(name, int(frame))
    for name in ("BgMusic", "Click", "LayBomb", "FuseTick", "Explode"):
        if name not in starts:
            failures.append(f"no {name} was played")
    if not failures:
        with open(raw_path, "rb") as f:
            raw = f.read()
        frames = len(raw) // FRAME_BYTES

        def measure(first, last):
            first, last = max(0, first), min(frames, last)
            total, peak = 0.0, 0
            for i in range(first, last):
                left, right = struct.unpack_from("<hh", raw, i * FRAME_BYTES)
                total += ((left + right) / 2) ** 2
                peak = max(peak, abs(left), abs(right))
            return math.sqrt(total / max(1, last - first)) / 32768, peak / 32768

        blast, lay = starts["Explode"], starts["LayBomb"]
        blast_rms, blast_peak = measure(blast, blast + int(0.2 * RATE))
        music_rms, _ = measure(lay - int(0.4 * RATE), lay)
        print(f"blast at {blast / RATE:.2f} s of output: rms {blast_rms:.3f} peak {blast_peak:.3f}; "
              f"music before the bomb: rms {music_rms:.3f}")
        if blast + int(0.2 * RATE) > frames:
            failures.append("the output ends before the blast does")
        elif blast_rms < 2.5 * music_rms or blast_rms < 0.08:
            failures.append("the blast is not loud in the output")
        if blast_peak >= 0.999:
            failures.append("the blast clips")
    for line in failures:
        print("FAIL: " + line)
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
