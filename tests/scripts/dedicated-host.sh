#!/usr/bin/env bash
# A dedicated LAN host and one guest as separate game processes over 127.0.0.1: the host (headless,
# no player of its own, two computer bombers, start 3 s after the first person joined) announces its
# room; the guest finds it through discovery, joins and plays the match to its end on a 25-second
# arena; the host opens its room again on the next map of its rotation, where the developer tool
# hears it; SIGTERM then stops the host cleanly. Every event is one line of the host's output.
#
# usage: dedicated-host.sh BLASTGRID BLASTGRID_TOOL SCRIPTS_DIR DATA_DIR WORK_DIR
set -u
game=$1 tool=$2 scripts=$3 data=$4 work=$5

# Ports of this run's own (see lan-versus.sh): slot 3 of their blocks, so that it never meets them
# (slot 5 is the soak's).
base=$((20000 + (($$ % 70) * 6 + 3) * 100))
export BLASTGRID_LAN_PORT=$((base + 98))
export BLASTGRID_LAN_BROADCAST=127.255.255.255
export SDL_AUDIODRIVER=dummy

rm -rf "$work" && mkdir -p "$work/host-data" "$work/guest-data"
cp -r "$data/CustomMap" "$work/host-data/"

timeout -s KILL 120 "$game" --headless --verbose --seed 1 --port $((base + 10)) --data-dir "$work/host-data" \
    --lan-host --name "Den" --map custom:arena --mode VERSUS --bots 2 --start-after 3 \
    >"$work/host.out" 2>"$work/host.log" &
host=$!
timeout -s KILL 120 env SDL_VIDEODRIVER=offscreen DISPLAY= "$game" --headless --real-time --window 1280x720 \
    --seed 2 --verbose --port $((base + 20)) --data-dir "$work/guest-data" \
    --input-script "$scripts/dedicated-guest.txt" >"$work/guest.log" 2>&1 &
guest=$!

fail=0
say() { echo "dedicated-host: $*" >&2; fail=1; }

# The room opens again once the match is over: twice "room ... open" in all.
for _ in $(seq 1 900); do
    [ "$(grep -c '^room "Den" open' "$work/host.out")" -ge 2 ] && break
    kill -0 $host 2>/dev/null || break
    sleep 0.1
done
grep -q '^room "Den" open on port [0-9]*: custom:arena2 in VERSUS$' "$work/host.out" ||
    say "the room did not open again on the next map"
"$tool" lan list --seconds 3 >"$work/heard.txt" 2>&1
grep -q '"name":"Den"' "$work/heard.txt" || say "the reopened room was not heard"

wait $guest || say "the guest exited with status $?"
for _ in $(seq 1 100); do
    grep -q '^leave UnNamed$' "$work/host.out" && break
    sleep 0.1
done
kill -TERM $host
wait $host
status=$?
[ $status -eq 0 ] || say "the host exited with status $status"

expect() {  # file pattern what
    grep -q -- "$2" "$1" || say "$3"
}
expect "$work/host.out" '^join Computer 1 (Normal)$' "no computer bomber was seated"
expect "$work/host.out" '^join UnNamed$' "the guest's join is not logged"
expect "$work/host.out" '^start on custom:arena in VERSUS: .*UnNamed (TEAM[1-4])' "the start is not logged"
expect "$work/host.out" '^end: TEAM[1-4] won; .*UnNamed (TEAM[1-4]) score [0-9]* kills [0-9]* lives [0-9]' \
    "the end with the scores is not logged"
expect "$work/host.out" '^leave UnNamed$' "the guest's leave is not logged"
expect "$work/host.out" '^stopped$' "the host did not stop cleanly"
expect "$work/guest.log" 'Game.OnStartGame: VERSUS' "the guest never played"
expect "$work/guest.log" 'Game.OnGameOver: \(WIN\|LOSE\) in VERSUS' "the guest was not told the end"
if [ $fail -ne 0 ]; then
    echo "--- host output" >&2; cat "$work/host.out" >&2
    echo "--- host log (end)" >&2; tail -n 20 "$work/host.log" >&2
    echo "--- guest log (end)" >&2; tail -n 20 "$work/guest.log" >&2
else
    echo "dedicated-host: a guest played a match against two computer bombers; the room opened again"
fi
exit $fail
