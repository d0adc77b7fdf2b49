#!/usr/bin/env python3
"""The host frame by size (BM_HostFrame) for several builds side by side, alternating.

    bench/host_frame.py --build before=OLD/blastgrid_bench --build after=build/default/bench/blastgrid_bench
                        [--runs 16]

Each run starts every build once, the order reversed every other run, so that all see the same
machine. Per build: the median and the fastest frame at 100, 400 and 1,600 roles, the 1,600-role
frame as a multiple of the 100-role one (of the medians, and of the fastest runs), and the median and
range of that multiple taken run by run.
"""

import argparse
import os
import re
import statistics
import subprocess

SIZES = (100, 400, 1600)
LINE = re.compile(r"BM_HostFrame/(\d+)/iterations:\d+\s+([\d.]+) us")


def run(binary):
    out = subprocess.run([binary, "--benchmark_filter=BM_HostFrame"], check=True, capture_output=True,
                         text=True).stdout
    times = {int(m.group(1)): float(m.group(2)) for m in LINE.finditer(out)}
    missing = [s for s in SIZES if s not in times]
    if missing:
        raise SystemExit(f"{binary}: no figure for {missing} roles")
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", action="append", required=True, help="NAME=BINARY, repeatable")
    parser.add_argument("--runs", type=int, default=16)
    args = parser.parse_args()
    builds = [b.split("=", 1) for b in args.build]
    results = {name: [] for name, _ in builds}
    for r in range(args.runs):
        for name, binary in builds if r % 2 == 0 else builds[::-1]:
            results[name].append(run(binary))
    for name, runs in results.items():
        median = {s: statistics.median(t[s] for t in runs) for s in SIZES}
        fastest = {s: min(t[s] for t in runs) for s in SIZES}
        ratios = sorted(t[1600] / t[100] for t in runs)
        print(f"{name}: median " + " / ".join(f"{median[s]:.1f}" for s in SIZES) +
              f" us ({median[1600] / median[100]:.1f} x); fastest " + " / ".join(f"{fastest[s]:.1f}" for s in SIZES) +
              f" us ({fastest[1600] / fastest[100]:.1f} x); per run {statistics.median(ratios):.1f} x, "
              f"{ratios[0]:.1f}-{ratios[-1]:.1f} x")
    print(f"load average (1 min) at the end: {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
