#!/usr/bin/env bash
# The LAN soak for ten minutes (the test suite runs it for one): a dedicated host and three
# self-playing guests over 127.0.0.1, 5 % packet loss in every transport, a guest killed and started
# again every 40 s. Needs a build of the default preset (`make build`), whose game can drop packets.
#
# usage: bench/lan-soak.sh [SECONDS] [more soak.py options, e.g. --loss 0.1 --seed 2]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
[ $# -gt 0 ] && shift
exec python3 "$root/tests/scripts/soak.py" "$root/build/default/blastgrid" "$root/tests/data/soak" \
    "$root/build/default/lan-soak-bench" --seconds "$seconds" --kill-every 40 --loss 0.05 "$@"
