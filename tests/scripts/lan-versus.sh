#!/usr/bin/env bash
# A LAN versus match between four separate game processes over 127.0.0.1: a host opens a room, three
# guests find it through discovery (never given its address), join in turn and pick teams (the host
# and guest 1 against guests 2 and 3), the host starts, and guests 2 and 3 blow themselves up three
# times each, so that the host's team wins by the rules. Every process is headless, seeded and
# driven by its input script; each must exit cleanly and log the outcome its team got.
# With "kill", guest 3 is killed a few seconds into the match: the others play on and finish.
#
# usage: lan-versus.sh BLASTGRID SCRIPTS_DIR WORK_DIR [kill]
set -u
game=$1 scripts=$2 work=$3 variant=${4:-}

# Ports of this run's own, so that parallel runs (other builds on this machine included) neither
# share a game port nor hear each other's rooms.
base=$((20000 + ($$ % 400) * 100))
export BLASTGRID_LAN_PORT=$((base + 99))
export BLASTGRID_LAN_BROADCAST=127.255.255.255
export SDL_AUDIODRIVER=dummy

rm -rf "$work" && mkdir -p "$work"
# LAN_VERSUS_SCREENSHOTS=1 draws offscreen windows instead and keeps each one's last frame.
display=(--headless)
names=(host guest1 guest2 guest3)
declare -A pid
for i in 0 1 2 3; do
    n=${names[$i]}
    mkdir -p "$work/$n-data"
    [ -n "${LAN_VERSUS_SCREENSHOTS:-}" ] && display=(--screenshot "$work/$n.png")
    timeout -s KILL 240 env SDL_VIDEODRIVER=offscreen DISPLAY= "$game" "${display[@]}" --real-time --window 1280x720 --seed $((i + 1)) --verbose \
        --port $((base + i * 10)) --data-dir "$work/$n-data" --input-script "$scripts/$n.txt" \
        >"$work/$n.log" 2>&1 &
    pid[$n]=$!
done

killed=""
if [ "$variant" = kill ]; then
    # A few seconds into guest 3's match, its process dies without a word to anyone.
    for _ in $(seq 1 1200); do
        grep -q "Game.OnStartGame: VERSUS" "$work/guest3.log" 2>/dev/null && break
        sleep 0.1
    done
    sleep 4
    kill -KILL "${pid[guest3]}"
    killed=guest3
fi

fail=0
for n in "${names[@]}"; do
    wait "${pid[$n]}"
    status=$?
    [ "$n" = "$killed" ] && continue
    if [ $status -ne 0 ]; then
        echo "lan-versus: $n exited with status $status" >&2
        fail=1
    fi
done

expect() {  # name outcome
    if ! grep -q "Game.OnGameOver: $2 in VERSUS" "$work/$1.log"; then
        echo "lan-versus: $1 was not told $2; its log ends:" >&2
        tail -n 25 "$work/$1.log" >&2
        fail=1
    fi
}
expect host WIN
expect guest1 WIN
expect guest2 LOSE
[ -z "$killed" ] && expect guest3 LOSE
for n in "${names[@]}"; do
    [ "$n" = "$killed" ] && continue
    grep -q "Game.OnStartGame: VERSUS" "$work/$n.log" || { echo "lan-versus: $n never played" >&2; fail=1; }
done
[ $fail -eq 0 ] && echo "lan-versus${variant:+ ($variant)}: the host's team won; every process exited cleanly"
exit $fail
