#!/usr/bin/env bash
# A LAN versus match between four separate game processes over 127.0.0.1: a host opens a room, three
# guests find it through discovery (never given its address), join in turn and pick teams (the host
# and guest 1 against guests 2 and 3), the host starts, and guests 2 and 3 blow themselves up three
# times each, so that the host's team wins by the rules. Every process is headless, seeded and
# driven by its input script; each must exit cleanly and log the outcome its team got.
# With "kill", guest 3 is killed a few seconds into the match: the others play on and finish.
# With "rejoin", guest 3 is killed the same way and started again on its data folder: it must get back
# into the match by itself (the host kept its bomber meanwhile) and lose its lives there.
# With "hostkill", the host is killed a few seconds into the match instead: every guest must show the
# lost-connection box within the transport's time-out, and once it is confirmed, host a game of its
# own again and start a stage from its start menu (guests play NAME-hostkill.txt there).
#
# usage: lan-versus.sh BLASTGRID SCRIPTS_DIR WORK_DIR [kill|rejoin|hostkill]
set -u
game=$1 scripts=$2 work=$3 variant=${4:-}

# Ports of this run's own, so that parallel runs (other builds on this machine included) neither
# share a game port nor hear each other's rooms; the variants of one build never meet. A block of
# six slots of 100 ports each: slot 3 is the dedicated host's run, slot 5 the soak's (soak.py).
case "$variant" in kill) slot=1 ;; hostkill) slot=2 ;; rejoin) slot=4 ;; *) slot=0 ;; esac
base=$((20000 + (($$ % 70) * 6 + slot) * 100))
export BLASTGRID_LAN_PORT=$((base + 99))
export BLASTGRID_LAN_BROADCAST=127.255.255.255
export SDL_AUDIODRIVER=dummy

rm -rf "$work" && mkdir -p "$work"
# LAN_VERSUS_SCREENSHOTS=1 draws offscreen windows instead and keeps each one's last frame.
display=(--headless)
names=(host guest1 guest2 guest3)
declare -A pid
start() {  # index script log
    local n=${names[$1]}
    [ -n "${LAN_VERSUS_SCREENSHOTS:-}" ] && display=(--screenshot "$work/$n.png")
    timeout -s KILL 240 env SDL_VIDEODRIVER=offscreen DISPLAY= "$game" "${display[@]}" --real-time --window 1280x720 --seed $(($1 + 1)) --verbose \
        --port $((base + $1 * 10)) --data-dir "$work/$n-data" --input-script "$2" \
        >"$3" 2>&1 &
}
for i in 0 1 2 3; do
    n=${names[$i]}
    mkdir -p "$work/$n-data"
    script="$scripts/$n.txt"
    [ -f "$scripts/$n-$variant.txt" ] && [ "$variant" != rejoin ] && script="$scripts/$n-$variant.txt"
    start $i "$script" "$work/$n.log"
    pid[$n]=$!
done

now_ms() { echo $(($(date +%s%N) / 1000000)); }

killed=""
case "$variant" in kill | rejoin) killed=guest3 ;; hostkill) killed=host ;; esac
guests=()
for n in "${names[@]}"; do [ "$n" != host ] && [ "$n" != "$killed" ] && guests+=("$n"); done
fail=0
if [ -n "$killed" ]; then
    # A few seconds into its match, the process dies without a word to anyone.
    for _ in $(seq 1 1200); do
        grep -q "Game.OnStartGame: VERSUS" "$work/$killed.log" 2>/dev/null && break
        sleep 0.1
    done
    sleep 4
    # The game is the child of its time-out guard, which would outlive it.
    pkill -KILL -P "${pid[$killed]}"
    killed_at=$(now_ms)
fi
if [ "$variant" = rejoin ]; then
    wait "${pid[guest3]}" 2>/dev/null
    [ -f "$work/guest3-data/rejoin.json" ] || { echo "lan-versus: guest3 left no rejoin ticket" >&2; fail=1; }
    start 3 "$scripts/guest3-rejoin.txt" "$work/guest3-back.log"
    pid[guest3back]=$!
fi
if [ "$variant" = hostkill ]; then
    # The transport's time-out: 2 s without an acknowledgement, which ENet notices at its next
    # resend (their interval doubles), after up to one ping interval (0.5 s) of quiet; and up to
    # three seconds for a machine under load (the sanitizer build beside every other test).
    limit_ms=7000
    pending=("${guests[@]}")
    while [ ${#pending[@]} -gt 0 ] && [ $(($(now_ms) - killed_at)) -le $((limit_ms + 1000)) ]; do
        left=()
        for n in "${pending[@]}"; do
            if grep -q "Game.OnDisconnect:" "$work/$n.log"; then
                took=$(($(now_ms) - killed_at))
                echo "lan-versus: $n was told the host is lost ${took} ms after the kill"
                [ $took -le $limit_ms ] || { echo "lan-versus: $n took longer than ${limit_ms} ms" >&2; fail=1; }
            else
                left+=("$n")
            fi
        done
        pending=("${left[@]}")
        sleep 0.05
    done
    for n in "${pending[@]}"; do echo "lan-versus: $n was never told the host is lost" >&2; fail=1; done
fi

waited=("${names[@]}")
[ "$variant" = rejoin ] && waited+=(guest3back)
for n in "${waited[@]}"; do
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
# Whether the log holds these lines in this order.
in_order() {  # name line...
    local log="$work/$1.log" from=1 at
    shift
    for line in "$@"; do
        at=$(tail -n +"$from" "$log" | grep -n -m1 -F "$line" | cut -d: -f1)
        [ -n "$at" ] || return 1
        from=$((from + at))
    done
}
if [ -n "$killed" ] && grep -q "Game.OnGameOver" "$work/$killed.log"; then
    echo "lan-versus: $killed was not killed, it saw the match end" >&2
    fail=1
fi
for n in "${names[@]}"; do
    [ "$n" = "$killed" ] && continue
    grep -q "Game.OnStartGame: VERSUS" "$work/$n.log" || { echo "lan-versus: $n never played" >&2; fail=1; }
done
if [ "$variant" = hostkill ]; then
    for n in "${guests[@]}"; do
        in_order "$n" "Game.OnStartGame: VERSUS" "Game.OnDisconnect:" \
            "Game.ReturnToOwnHost: this device hosts its own game again" "Game.OnStartGame: STAGE" || {
            echo "lan-versus: $n did not get back to a start menu of its own host; its log ends:" >&2
            tail -n 25 "$work/$n.log" >&2
            fail=1
        }
    done
    [ $fail -eq 0 ] && echo "lan-versus (hostkill): every guest was told, hosts its own game again and exited cleanly"
    exit $fail
fi
if [ "$variant" = rejoin ]; then
    grep -q "ReconnectMgr: .* is back on connection" "$work/host.log" ||
        { echo "lan-versus: the host never took guest3 back" >&2; fail=1; }
    in_order guest3-back "Game.Rejoin: reconnecting to 127.0.0.1" "Game.Rejoin: back in the match." \
        "Game.OnStartGame: VERSUS" "Game.OnGameOver: LOSE in VERSUS" || {
        echo "lan-versus: the restarted guest3 did not play the match to its end; its log ends:" >&2
        tail -n 25 "$work/guest3-back.log" >&2
        fail=1
    }
    [ -f "$work/guest3-data/rejoin.json" ] && { echo "lan-versus: guest3's rejoin ticket outlived the match" >&2; fail=1; }
fi
expect host WIN
expect guest1 WIN
expect guest2 LOSE
[ -z "$killed" ] && expect guest3 LOSE
[ $fail -eq 0 ] && echo "lan-versus${variant:+ ($variant)}: the host's team won; every process exited cleanly"
exit $fail
