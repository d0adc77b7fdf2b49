#!/usr/bin/env python3
"""The simulator's speed (simulated seconds per wall second) on every stage, for two builds side by side.

    bench/sim_speed.py --old OLD/blastgrid-tool --new build/default/blastgrid-tool [--stages 1-35]
                       [--seed 1] [--reps 3] [--mode STAGE]

Each repetition runs every stage once with each build, the two alternating (the one going first
swaps every repetition), so that both see the same load. Per stage the median over the repetitions
is printed, then the slowest, median and fastest stage and how many stay under 800 x, and the load
average. Lines whose fields other than wallMs differ between the builds are named: their matches
did not play out the same.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys

GOAL = 800


def run(tool, stage, seed, mode):
    out = subprocess.run([tool, "sim", "--stage", str(stage), "--seed", str(seed), "--mode", mode],
                         check=True, capture_output=True, text=True).stdout
    line = json.loads(out.strip().splitlines()[-1])
    wall = line.pop("wallMs")
    return line, line["seconds"] / max(wall, 1) * 1000


def stage_range(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def summary(name, speeds):
    values = sorted(speeds.values())
    slowest = min(speeds, key=speeds.get)
    under = sum(1 for v in values if v < GOAL)
    print(f"{name}: slowest stage {slowest} {speeds[slowest]:.0f} x, median {statistics.median(values):.0f} x, "
          f"fastest {values[-1]:.0f} x, stages under {GOAL} x: {under}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--old", required=True)
    parser.add_argument("--new", required=True)
    parser.add_argument("--stages", default="1-35")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--reps", type=int, default=3)
    parser.add_argument("--mode", default="STAGE")
    args = parser.parse_args()

    stages = stage_range(args.stages)
    tools = {"old": args.old, "new": args.new}
    speeds = {name: {s: [] for s in stages} for name in tools}
    lines = {name: {} for name in tools}
    loads = []
    for rep in range(args.reps):
        order = ["old", "new"] if rep % 2 == 0 else ["new", "old"]
        for stage in stages:
            for name in order:
                line, speed = run(tools[name], stage, args.seed, args.mode)
                speeds[name][stage].append(speed)
                lines[name][stage] = line
        loads.append(os.getloadavg()[0])

    medians = {name: {s: statistics.median(v) for s, v in per.items()} for name, per in speeds.items()}
    print("stage  old x  new x  same play")
    for stage in stages:
        same = "yes" if lines["old"][stage] == lines["new"][stage] else "NO"
        print(f"{stage:5}  {medians['old'][stage]:5.0f}  {medians['new'][stage]:5.0f}  {same}")
    for name in tools:
        summary(name, medians[name])
    print(f"load average (1 min) after each repetition: {', '.join(f'{l:.1f}' for l in loads)}")
    differ = [s for s in stages if lines["old"][s] != lines["new"][s]]
    if differ:
        print(f"stages that played out differently: {', '.join(map(str, differ))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
