#!/usr/bin/env python3
"""A bounded LAN soak over 127.0.0.1: a dedicated host (one computer bomber) and three self-playing
guests (`--lan-guest`, found by discovery) play versus matches back to back for a set time, with
random packet loss in every process's transport (BLASTGRID_TEST_PACKET_LOSS) and one guest killed
(SIGKILL) and started again every so often, which gets back into a running match by its rejoin ticket.

It fails when a match does not end by the rules (the winner the host names is the team with the most
lives left, then points; a time-out comes no earlier than the map's play time; no match hangs), when a
process crashes or exits badly or a sanitizer reports, when a process's memory (VmRSS) grows past its
bound after its first match, or when a guest that played a match to its end logged another result
than the host. It prints a summary: matches, kills and restarts, rejoins, packets dropped, peak RSS.

usage: soak.py BLASTGRID MAPS_DIR WORK_DIR [--seconds S] [--kill-every S] [--loss P] [--seed N]
"""
import argparse
import json
import os
import re
import signal
import subprocess
import sys
import time

# Ports of this run's own (see lan-versus.sh): slot 5 of their blocks, so that it never meets them.
SLOT = 5
BASE = 20000 + ((os.getpid() % 70) * 6 + SLOT) * 100
GUESTS = ["P1", "P2", "P3"]
POLL = 0.25
# A guest's result for a match is looked for this long after the host ended it (the room opens
# again 6 s of game time later, which is when a guest leaves the match and writes it).
RESULT_WAIT = 20
# A killed guest, started again, is expected back in its match when the match ran on at least this
# long after it began to reconnect; and it must begin within the second bound while the match runs.
REJOIN_WAIT = 10
REJOIN_START_WAIT = 60
# The run is over once its time is up and a match has ended, but never runs past this many times
# its time: a machine under load (the sanitizer build) plays slower.
HARD_CAP_FACTOR = 2.5

END_RE = re.compile(r"^end: (?:(TEAM\d) won|no team won)((?:; .+)*)$")
ENTRY_RE = re.compile(r"^(.+) \((TEAM\d)\) score (-?\d+) kills (\d+) lives (\d+)$")
START_RE = re.compile(r"^start on (\S+) in (\w+): (.*)$")
OVER_RE = re.compile(r"^over: (WIN|LOSE|SHOW_SCORE); (.+)$")
DROPPED_RE = re.compile(r"test packet loss dropped (\d+) of (\d+) datagrams")
SANITIZER_RE = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:")


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def is_sanitized(game):
    with open(game, "rb") as f:
        return b"__asan_init" in f.read()


def rss_bound_kib(baseline, sanitized):
    """What a process may hold after its first match: its size then, plus room for the allocator's
    caches and a larger map's objects. A leak of a match's roles, messages or log lines grows with
    every match and passes it within a few. The sanitizer's quarantine keeps up to 256 MiB of freed
    memory besides."""
    margin = max(16 * 1024, baseline // 2)
    return baseline + margin + (320 * 1024 if sanitized else 0)


class Lines:
    """The lines a file has gained since the last read, each with the time it was first seen."""

    def __init__(self, path):
        self.path, self.offset, self.rest = path, 0, ""

    def new(self):
        try:
            with open(self.path, errors="replace") as f:
                f.seek(self.offset)
                data = f.read()
                self.offset = f.tell()
        except OSError:
            return []
        data = self.rest + data
        lines = data.split("\n")
        self.rest = lines.pop()
        return lines


class Proc:
    """One run of one game process: its files, its lines, its memory."""

    def __init__(self, name, run, argv, env, work):
        self.name, self.run = name, run
        stem = os.path.join(work, f"{name}-{run}")
        self.out_path, self.log_path = stem + ".out", stem + ".log"
        self.out, self.log = open(self.out_path, "w"), open(self.log_path, "w")
        self.popen = subprocess.Popen(argv, stdout=self.out, stderr=self.log, env=env, stdin=subprocess.DEVNULL)
        self.started = time.monotonic()
        self.out_lines, self.log_lines = Lines(self.out_path), Lines(self.log_path)
        self.killed = False
        self.status = None
        self.peak = 0
        self.baseline = None  # RSS at the end of its first match
        self.after_first_peak = 0
        self.dropped = (0, 0)
        self.in_match = False
        self.rejoined = 0
        self.reconnect_at = None  # when it began to reconnect to a match
        self.sanitizer = []

    def sample(self):
        kib = rss_kib(self.popen.pid) if self.status is None else None
        if kib is None:
            return
        self.peak = max(self.peak, kib)
        if self.baseline is not None:
            self.after_first_peak = max(self.after_first_peak, kib)

    def first_match_over(self):
        if self.baseline is None:
            kib = rss_kib(self.popen.pid)
            if kib is not None:
                self.baseline = kib

    def poll(self):
        if self.status is None:
            self.status = self.popen.poll()
        return self.status


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("maps", help="a folder with CustomMap/ holding the rotation's maps")
    ap.add_argument("work")
    ap.add_argument("--seconds", type=float, default=60)
    ap.add_argument("--kill-every", type=float, default=40)
    ap.add_argument("--loss", default="0.05")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()

    work = args.work
    if os.path.isdir(work):
        subprocess.run(["rm", "-rf", work], check=True)
    os.makedirs(work)
    maps = {}
    for entry in sorted(os.listdir(os.path.join(args.maps, "CustomMap"))):
        with open(os.path.join(args.maps, "CustomMap", entry)) as f:
            maps["custom:" + entry.removesuffix(".txt")] = float(json.load(f)["playTime"])
    first_map = sorted(maps)[0]
    sanitized = is_sanitized(args.game)

    env = dict(os.environ)
    env.update({"BLASTGRID_LAN_PORT": str(BASE + 99), "BLASTGRID_LAN_BROADCAST": "127.255.255.255",
                "SDL_AUDIODRIVER": "dummy", "BLASTGRID_TEST_PACKET_LOSS": args.loss})
    env.pop("DISPLAY", None)
    failures = []

    def fail(text):
        failures.append(text)
        print(f"soak: {text}", file=sys.stderr, flush=True)

    runs = {}  # name -> number of runs so far
    procs = []

    def start(name, argv_tail, port):
        runs[name] = runs.get(name, 0) + 1
        data = os.path.join(work, f"{name}-data")
        os.makedirs(data, exist_ok=True)
        seed = args.seed * 100 + len(procs)
        run_env = dict(env, BLASTGRID_TEST_PACKET_LOSS_SEED=str(seed))
        argv = [args.game, "--headless", "--verbose", "--seed", str(seed), "--port", str(port),
                "--data-dir", data] + argv_tail
        proc = Proc(name, runs[name], argv, run_env, work)
        procs.append(proc)
        return proc

    host_data = os.path.join(work, "host-data")
    os.makedirs(host_data)
    subprocess.run(["cp", "-r", os.path.join(args.maps, "CustomMap"), host_data], check=True)
    host = start("host", ["--lan-host", "--name", "Soak", "--map", first_map, "--mode", "VERSUS",
                          "--bots", "1"], BASE + 10)
    guests = {}

    def start_guest(name):
        guests[name] = start(name, ["--lan-guest", "--name", name], BASE + 20 + 10 * GUESTS.index(name))

    for name in GUESTS:
        start_guest(name)

    matches = []  # {"map", "start", "end", "winner", "entries", "results"}
    kills = []  # {"name", "at", "mid_match", "match"}
    began = time.monotonic()
    next_kill = None
    victim = len(GUESTS) - 1

    def current_match():
        return matches[-1] if matches and matches[-1]["end"] is None else None

    def read_host():
        for line in host.out_lines.new():
            now = time.monotonic()
            m = START_RE.match(line)
            if m:
                matches.append({"map": m.group(1), "start": now, "end": None, "winner": None,
                                "entries": {}, "results": {}, "played": set(), "line": line})
                continue
            m = END_RE.match(line)
            if m:
                match = current_match()
                if match is None:
                    fail(f"the host ended a match it never started: {line}")
                    continue
                match.update(end=now, winner=m.group(1), end_line=line)
                for part in m.group(2).split("; ")[1:]:
                    e = ENTRY_RE.match(part)
                    if not e:
                        fail(f"an entry of the host's end does not read: {part!r}")
                        continue
                    match["entries"][e.group(1)] = (e.group(2), int(e.group(3)), int(e.group(4)),
                                                    int(e.group(5)))
                host.first_match_over()
        for line in host.log_lines.new():
            scan_log(host, line)

    def scan_log(proc, line):
        m = DROPPED_RE.search(line)
        if m:
            proc.dropped = (int(m.group(1)), int(m.group(2)))
        if "Game.Rejoin: back in the match." in line:
            proc.rejoined += 1
        if "Game.Rejoin: reconnecting to" in line and proc.reconnect_at is None:
            proc.reconnect_at = time.monotonic()
        if SANITIZER_RE.search(line):
            proc.sanitizer.append(line)

    def read_guest(proc):
        for line in proc.out_lines.new():
            if line.startswith("playing "):
                proc.in_match = True
                if current_match() is not None:
                    current_match()["played"].add(proc.name)
            m = OVER_RE.match(line)
            if m:
                proc.in_match = False
                proc.first_match_over()
                ended = [k for k, match in enumerate(matches) if match["end"] is not None]
                if not ended:
                    fail(f"{proc.name} logged an end the host never did: {line}")
                    continue
                e = ENTRY_RE.match(m.group(2))
                if not e:
                    fail(f"{proc.name}'s result does not read: {line}")
                    continue
                matches[ended[-1]]["results"][proc.name] = (m.group(1), e.group(1), e.group(2), int(e.group(3)),
                                                          int(e.group(4)), int(e.group(5)))
            if line.startswith("out of the room"):
                proc.in_match = False
        for line in proc.log_lines.new():
            scan_log(proc, line)

    def read_all():
        read_host()
        for proc in procs:
            if proc.name != "host":
                read_guest(proc)
            proc.sample()

    try:
        while True:
            time.sleep(POLL)
            read_all()
            now = time.monotonic()
            if host.poll() is not None:
                fail(f"the host exited during the soak with status {host.status}")
                break
            for name, proc in guests.items():
                if proc.poll() is not None and not proc.killed:
                    fail(f"{name} exited during the soak with status {proc.status}")
                    start_guest(name)
            if next_kill is None and matches:
                next_kill = matches[0]["start"] + 6
            if next_kill is not None and now >= next_kill:
                name = GUESTS[victim]
                victim = (victim + 1) % len(GUESTS)
                proc = guests[name]
                match = current_match()
                kills.append({"name": name, "at": now, "mid_match": proc.in_match and match is not None,
                              "match": len(matches) - 1 if match else None, "run": proc.run})
                proc.killed = True
                proc.popen.send_signal(signal.SIGKILL)
                proc.popen.wait()
                proc.status = proc.popen.returncode
                read_guest(proc)
                start_guest(name)
                next_kill = now + args.kill_every
            elapsed = now - began
            ended = sum(1 for m in matches if m["end"] is not None)
            if elapsed >= args.seconds and ended > 0:
                break
            if elapsed >= args.seconds * HARD_CAP_FACTOR:
                fail(f"no match ended within {elapsed:.0f} s" if ended == 0 else "the time ran out")
                break
            match = current_match()
            if match is not None and now - match["start"] > maps.get(match["map"], 60) * 4 + 30:
                fail(f"the match on {match['map']} has not ended after {now - match['start']:.0f} s")
                break
        soak_seconds = time.monotonic() - began
        # Guests first: the host's room would otherwise keep their seats for them.
        for proc in guests.values():
            if proc.poll() is None:
                proc.popen.send_signal(signal.SIGTERM)
        for proc in guests.values():
            try:
                proc.popen.wait(timeout=30)
            except subprocess.TimeoutExpired:
                fail(f"{proc.name} did not stop on SIGTERM")
                proc.popen.kill()
                proc.popen.wait()
            proc.status = proc.popen.returncode
        if host.poll() is None:
            host.popen.send_signal(signal.SIGTERM)
            try:
                host.popen.wait(timeout=30)
            except subprocess.TimeoutExpired:
                fail("the host did not stop on SIGTERM")
                host.popen.kill()
                host.popen.wait()
            host.status = host.popen.returncode
        read_all()
    finally:
        for proc in procs:
            if proc.popen.poll() is None:
                proc.popen.kill()
                proc.popen.wait()
            proc.out.close()
            proc.log.close()

    # ---- checks ----
    for proc in procs:
        if not proc.killed and proc.status != 0:
            fail(f"{proc.name} (run {proc.run}) exited with status {proc.status}")
        for line in proc.sanitizer[:3]:
            fail(f"{proc.name} (run {proc.run}): {line.strip()}")
        if proc.baseline is not None:
            bound = rss_bound_kib(proc.baseline, sanitized)
            if proc.after_first_peak > bound:
                fail(f"{proc.name} (run {proc.run}) grew to {proc.after_first_peak // 1024} MiB after its first "
                     f"match ({proc.baseline // 1024} MiB then; bound {bound // 1024} MiB)")
    with open(host.out_path) as f:
        if "stopped" not in f.read().split("\n"):
            fail("the host did not stop cleanly")
    if float(args.loss) > 0:
        for proc in procs:
            with open(proc.log_path, errors="replace") as f:
                if "test packet loss is on" not in f.read():
                    fail(f"{proc.name} (run {proc.run}) dropped no packets: the loss was not on")

    compared = 0
    for k, match in enumerate(matches):
        if match["end"] is None:
            continue
        entries = match["entries"]
        teams = {}
        for team, score, _kills, lives in entries.values():
            total = teams.setdefault(team, [0, 0])
            total[0] += lives
            total[1] += score
        alive = [team for team, (lives, _) in teams.items() if lives > 0]
        winner = match["winner"]
        best = max(teams.values(), default=[0, 0])
        if winner is None:
            if best != [0, 0]:
                fail(f"match {k + 1}: no team won, yet a team has lives or points: {match['end_line']}")
        elif winner not in teams or teams[winner] != best:
            fail(f"match {k + 1}: {winner} is named the winner against the rules: {match['end_line']}")
        took = match["end"] - match["start"]
        play = maps.get(match["map"], 0)
        if len(alive) > 1 and took < play - 1:
            fail(f"match {k + 1} ended after {took:.1f} s with {len(alive)} teams alive, before its "
                 f"{play:.0f} s were up: {match['end_line']}")
        for name in GUESTS:
            entry = entries.get(name)
            result = match["results"].get(name)
            if result is None:
                # Only a guest that played on until its result was due must have written one.
                due = match["end"] + RESULT_WAIT
                killed = any(x["name"] == name and match["start"] - 1 <= x["at"] <= due for x in kills)
                if name in match["played"] and not killed and due <= began + soak_seconds:
                    fail(f"match {k + 1}: {name} wrote no result")
                continue
            compared += 1
            if entry is None:
                fail(f"match {k + 1}: {name} wrote a result, yet the host's end does not name it")
                continue
            outcome, shown, team, score, kills_, lives = result
            want = "WIN" if team == winner else "LOSE"
            if (shown, team, score, kills_, lives) != (name,) + entry or outcome != want:
                fail(f"match {k + 1}: {name} wrote \"{outcome}; {shown} ({team}) score {score} kills {kills_} "
                     f"lives {lives}\", the host \"{winner or 'no team'} won; {name} ({entry[0]}) score "
                     f"{entry[1]} kills {entry[2]} lives {entry[3]}\"")

    rejoins_expected = 0
    for x in kills:
        if not x["mid_match"]:
            continue
        match = matches[x["match"]]
        back = next((p for p in procs if p.name == x["name"] and p.run == x["run"] + 1), None)
        tried = back.reconnect_at if back else None
        ran_on = (match["end"] if match["end"] is not None else began + soak_seconds) - x["at"]
        if tried is None:
            if ran_on >= REJOIN_START_WAIT:
                fail(f"{x['name']}, killed in match {x['match'] + 1}, never tried to get back into it "
                     f"(it ran {ran_on:.0f} s more)")
            continue
        if match["end"] is None or match["end"] - tried < REJOIN_WAIT:
            continue
        rejoins_expected += 1
        if back.rejoined == 0:
            fail(f"{x['name']}, killed {x['at'] - match['start']:.0f} s into match {x['match'] + 1}, did not "
                 f"get back into it (it ran {match['end'] - tried:.0f} s more after the restarted game "
                 f"began to reconnect)")

    ended = [m for m in matches if m["end"] is not None]
    by_name = {}
    for proc in procs:
        info = by_name.setdefault(proc.name, {"peak": 0, "runs": 0, "dropped": 0, "received": 0, "growth": 0})
        info["peak"] = max(info["peak"], proc.peak)
        if proc.baseline is not None:
            info["growth"] = max(info["growth"], proc.after_first_peak - proc.baseline)
        info["runs"] += 1
        info["dropped"] += proc.dropped[0]
        info["received"] += proc.dropped[1]
    dropped = sum(i["dropped"] for i in by_name.values())
    received = sum(i["received"] for i in by_name.values())
    print(f"soak: {soak_seconds:.0f} s, {len(ended)} matches ended"
          f" ({sum(1 for m in ended if m['winner'])} won, {len(matches) - len(ended)} cut off at the end), "
          f"{len(kills)} kills and restarts ({sum(1 for x in kills if x['mid_match'])} mid-match), "
          f"{sum(p.rejoined for p in procs)} rejoins ({rejoins_expected} due), {compared} guest results "
          f"compared with the host's, {dropped} of {received} datagrams dropped (loss {args.loss})")
    for name, info in by_name.items():
        print(f"soak: {name}: peak RSS {info['peak'] / 1024:.1f} MiB over {info['runs']} run(s), at most "
              f"{info['growth'] / 1024:.1f} MiB above its size at the end of its first match")
    if failures:
        print(f"soak: FAILED ({len(failures)} problems); the processes' output is in {work}", file=sys.stderr)
        return 1
    print("soak: every match ended by the rules and every guest's result matched the host's")
    return 0


if __name__ == "__main__":
    sys.exit(main())
