#!/usr/bin/env bash
# Builds the fuzz targets with clang-16 in build/fuzz and runs the wire fuzzer for SECONDS (default 60),
# starting from the regression inputs in tests/data/net/fuzz. Fails on a crash; the crashing input is
# left in build/fuzz/artifacts/ — add it to tests/data/net/fuzz as a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-16 >/dev/null
cmake --build build/fuzz
mkdir -p build/fuzz/corpus build/fuzz/artifacts
./build/fuzz/wire_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus tests/data/net/fuzz
