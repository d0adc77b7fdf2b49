#!/usr/bin/env bash
# Builds the fuzz targets with clang-16 in build/fuzz and runs each in turn, SECONDS in all (default
# 60) shared out evenly, starting from its regression inputs. Fails on a crash; the crashing input is
# left in build/fuzz/artifacts/ — add it to the target's regression folder as a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-16 >/dev/null
cmake --build build/fuzz
mkdir -p build/fuzz/artifacts

# target, regression inputs, extra options
targets=(
    "wire_fuzz tests/data/net/fuzz"
    "map_fuzz tests/data/map/fuzz -dict=fuzz/map.dict"
    "handler_fuzz tests/data/server/fuzz -close_fd_mask=2"
)
share=$(( seconds / ${#targets[@]} ))
(( share > 0 )) || share=1
for entry in "${targets[@]}"; do
    read -r target seeds options <<<"$entry"
    mkdir -p "build/fuzz/corpus/$target"
    echo "== $target for ${share}s"
    # shellcheck disable=SC2086 # the options are words
    "./build/fuzz/$target" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="build/fuzz/artifacts/$target-" $options "build/fuzz/corpus/$target" "$seeds"
done
