#!/usr/bin/env python3
"""The simulator's speed (simulated seconds per wall second) on every stage, for two builds side by side.

    bench/sim_speed.py --old OLD/blastgrid-tool --new build/default/blastgrid-tool [--stages 1-35]
                       [--seed 1 | --seed 1-5] [--reps 3] [--mode STAGE] [--bots K]

Each repetition runs every stage once with each build, the two alternating (the one going first
swaps every repetition), so that both see the same load. Per stage the median over the repetitions
is printed, then the slowest, median and fastest stage and how many stay under 800 x, and the load
average. Lines whose fields other than wallMs differ between the builds are named: their matches
did not play out the same. A range of seeds plays every stage with each of them (a run is a stage
and a seed); --bots K is handed to `sim` for versus matches.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys

GOAL = 800


def run(tool, stage, seed, mode, bots):
    command = [tool, "sim", "--stage", str(stage), "--seed", str(seed), "--mode", mode]
    if bots:
        command += ["--bots", str(bots)]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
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
    print(f"{name}: slowest {label(slowest)} {speeds[slowest]:.0f} x, median {statistics.median(values):.0f} x, "
          f"fastest {values[-1]:.0f} x, runs under {GOAL} x: {under}")


def label(key):
    stage, seed = key
    return f"stage {stage} seed {seed}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--old", required=True)
    parser.add_argument("--new", required=True)
    parser.add_argument("--stages", default="1-35")
    parser.add_argument("--seed", default="1", help="a seed or a range of them, such as 1-5")
    parser.add_argument("--reps", type=int, default=3)
    parser.add_argument("--mode", default="STAGE")
    parser.add_argument("--bots", type=int, default=0)
    args = parser.parse_args()

    stages = [(stage, seed) for stage in stage_range(args.stages) for seed in stage_range(args.seed)]
    tools = {"old": args.old, "new": args.new}
    speeds = {name: {s: [] for s in stages} for name in tools}
    lines = {name: {} for name in tools}
    loads = []
    for rep in range(args.reps):
        order = ["old", "new"] if rep % 2 == 0 else ["new", "old"]
        for stage in stages:
            for name in order:
                line, speed = run(tools[name], *stage, args.mode, args.bots)
                speeds[name][stage].append(speed)
                lines[name][stage] = line
        loads.append(os.getloadavg()[0])

    medians = {name: {s: statistics.median(v) for s, v in per.items()} for name, per in speeds.items()}
    print("stage  seed  old x  new x  same play")
    for stage in stages:
        same = "yes" if lines["old"][stage] == lines["new"][stage] else "NO"
        print(f"{stage[0]:5}  {stage[1]:4}  {medians['old'][stage]:5.0f}  {medians['new'][stage]:5.0f}  {same}")
    for name in tools:
        summary(name, medians[name])
    print(f"load average (1 min) after each repetition: {', '.join(f'{l:.1f}' for l in loads)}")
    differ = [s for s in stages if lines["old"][s] != lines["new"][s]]
    if differ:
        print(f"runs that played out differently: {', '.join(map(label, differ))}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
