#!/usr/bin/env python3
"""CPU per rendered frame of stage 1 in play, for one build or several side by side.

Each build plays stage 1 from a fresh data folder in a real window through SDL's offscreen driver
(Mesa's software renderer where there is no GPU): the script takes the first-start gold, presses
Start and walks the hero about. A build runs twice per size, for WARM and for WARM + FRAMES frames;
the difference of the two runs' CPU time (getrusage of the child: user + system, every thread,
llvmpipe's included) over the difference of their frames is the CPU of a steady frame, free of the
start-up and of loading. Frames per second come the same way from the wall clock.

Builds that know --real-time keep the game's 60 fps cap; older ones replay the script as fast as
they can draw. The ratio is only printed between builds run the same way (--uncapped runs all of
them as fast as they can).

  bench/frame_cpu.py                               this worktree's build
  bench/frame_cpu.py --build old=/path/blastgrid   beside another binary
  bench/frame_cpu.py --commit main                 beside a commit, built in build/bench-REV
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SIZES = ["1280x720", "1920x1080"]

# Coordinates are for 1280 x 720 and scaled to the window; times in seconds of play.
SCRIPT = [
    (1.00, "mouse_move", 473, 213),
    (1.10, "mouse_down", 0, 473, 213),  # the first-start gold
    (1.20, "mouse_up", 0, 473, 213),
    (2.00, "mouse_move", 640, 135),
    (2.10, "mouse_down", 0, 640, 135),  # Start
    (2.20, "mouse_up", 0, 640, 135),
]


def write_script(path, size):
    w, h = (int(v) for v in size.split("x"))
    lines = []
    for entry in SCRIPT:
        t, kind, *args = entry
        if kind == "mouse_move":
            args = [round(args[0] * w / 1280), round(args[1] * h / 720)]
        else:
            args = [args[0], round(args[1] * w / 1280), round(args[2] * h / 720)]
        lines.append(f"{t:.2f} {kind} {' '.join(str(a) for a in args)}")
    # Back and forth along the top row, keeping clear of every balloon's reach for a while.
    t = 3.0
    while t < 120:
        for key in ("D", "A"):
            lines.append(f"{t:.2f} key_down {key}")
            lines.append(f"{t + 0.8:.2f} key_up {key}")
            t += 1.5
    Path(path).write_text("\n".join(lines) + "\n")


def supports_real_time(binary):
    try:
        out = subprocess.run([binary, "--help"], capture_output=True, text=True, timeout=30).stdout
    except (OSError, subprocess.TimeoutExpired):
        return False
    return "--real-time" in out


def run_once(binary, size, frames, capped, script, screenshot=None):
    data = tempfile.mkdtemp(prefix="blastgrid-bench-")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    cmd = [binary, "--window", size, "--frames", str(frames), "--seed", "1", "--data-dir", data,
           "--assets", str(ROOT / "assets"), "--input-script", script]
    if capped:
        cmd.append("--real-time")
    if screenshot:
        cmd += ["--screenshot", screenshot]
    start = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    shutil.rmtree(data, ignore_errors=True)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"frame_cpu: {binary} {size} exited with {os.waitstatus_to_exitcode(status)}")
    return usage.ru_utime + usage.ru_stime, wall


def build_commit(rev):
    sha = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--short", rev], check=True,
                         capture_output=True, text=True).stdout.strip()
    tree = ROOT / "build" / f"bench-{sha}"
    if not tree.exists():
        subprocess.run(["git", "-C", str(ROOT), "worktree", "add", "--detach", str(tree), sha], check=True)
    subprocess.run(["cmake", "--preset", "default"], cwd=tree, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "default", "--target", "blastgrid"], cwd=tree, check=True)
    return sha, str(tree / "build" / "default" / "blastgrid")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", action="append", default=[], metavar="NAME=BINARY",
                    help="a build to measure (repeatable); default: this worktree's")
    ap.add_argument("--commit", action="append", default=[], metavar="REV",
                    help="also measure this commit, built in a worktree under build/")
    ap.add_argument("--sizes", default=",".join(SIZES))
    ap.add_argument("--warm", type=int, default=300, help="frames before the steady part")
    ap.add_argument("--frames", type=int, default=900, help="frames of the steady part")
    ap.add_argument("--reps", type=int, default=1, help="runs of each build, in turn; the median is kept")
    ap.add_argument("--uncapped", action="store_true", help="every build as fast as it can draw")
    ap.add_argument("--shots", metavar="DIR", help="write each build's last frame per size here")
    args = ap.parse_args()

    builds = []
    for spec in args.build:
        name, _, path = spec.partition("=")
        builds.append((name, path) if path else (Path(name).parent.name or name, name))
    for rev in args.commit:
        builds.append(build_commit(rev))
    if not args.build:
        builds.append(("current", str(ROOT / "build" / "default" / "blastgrid")))
    capped = not args.uncapped and all(supports_real_time(b) for _, b in builds)

    if args.shots:
        Path(args.shots).mkdir(parents=True, exist_ok=True)
    print(f"{'build':<12} {'size':<10} {'mode':<8} {'CPU ms/frame':>13} {'fps':>7}")
    results = {}
    with tempfile.TemporaryDirectory() as tmp:
        for size in args.sizes.split(","):
            script = os.path.join(tmp, f"script-{size}.txt")
            write_script(script, size)
            per_frame = {name: [] for name, _ in builds}
            fps = {name: [] for name, _ in builds}
            # The builds alternate, and so do the two lengths, so that a change in the machine's load
            # hits all of them alike.
            for _ in range(args.reps):
                for name, binary in builds:
                    cpu0, wall0 = run_once(binary, size, args.warm, capped, script)
                    shot = os.path.join(args.shots, f"{name}-{size}.png") if args.shots else None
                    cpu1, wall1 = run_once(binary, size, args.warm + args.frames, capped, script, shot)
                    per_frame[name].append((cpu1 - cpu0) / args.frames * 1000)
                    fps[name].append(args.frames / max(wall1 - wall0, 1e-9))
            for name, _ in builds:
                results[(name, size)] = statistics.median(per_frame[name])
                mode = "60 fps" if capped else "uncapped"
                runs = " ".join(f"{v:.1f}" for v in per_frame[name])
                print(f"{name:<12} {size:<10} {mode:<8} {results[(name, size)]:>13.2f} "
                      f"{statistics.median(fps[name]):>7.1f}   ({runs})", flush=True)
    if len(builds) > 1:
        base = builds[0][0]
        for size in args.sizes.split(","):
            for name, _ in builds[1:]:
                print(f"{size}: {name} / {base} = {results[(name, size)] / results[(base, size)]:.3f}")


if __name__ == "__main__":
    main()
