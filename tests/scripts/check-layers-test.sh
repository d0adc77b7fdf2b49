#!/usr/bin/env bash
# The folder-graph check passes on the real tree, and on a copy of it with one include planted
# against the graph it fails and names the planted line.
set -uo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
check="$repo/scripts/check-layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! out=$(bash "$check" 2>&1); then
    fail "the real tree: $out"
fi

# file to plant into | planted line | what the output must name
cases=(
    "src/world/Game.cpp|#include \"ui/UIManager.h\"|src/world/Game.cpp:2: world/ may not include ui/"
    "src/net/ClientMessage.cpp|#  include <ui/DlgStartMenu.h>|src/net/ClientMessage.cpp:2: net/ may not include ui/"
    "src/progress/UserDataMgr.cpp|#include \"ads/ADManager.h\"|src/progress/UserDataMgr.cpp:2: progress/ may not include ads/"
    "src/ai/findpath/Point.h|#include \"net/MsgRecords.h\"|src/ai/findpath/Point.h:2: ai/ may not include net/"
    "src/engine/Log.cpp|#include \"core/AppConst.h\"|src/engine/Log.cpp:2: the engine includes the game folder core/"
    "src/world/Bomb.cpp|#include \"../ui/UIManager.h\"|src/world/Bomb.cpp:2: a relative include hides its folder"
    "src/extra/Thing.cpp|#include \"core/AppConst.h\"|src/extra: folder missing from the order"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<< "$entry"
    tree="$work/tree"
    rm -rf "$tree" && mkdir -p "$tree" && cp -r "$repo/src" "$tree/"
    mkdir -p "$(dirname "$tree/$file")"
    if [[ -f "$tree/$file" ]]; then
        sed -i "2i $line" "$tree/$file"
    else
        printf '// planted\n%s\n' "$line" > "$tree/$file"
    fi
    if out=$(bash "$check" "$tree" 2>&1); then
        fail "$file: planted '$line' passed"
    elif [[ "$out" != *"$expected"* ]]; then
        fail "$file: output does not name '$expected':"$'\n'"$out"
    fi
done

# A table whose upward link gives no reason is refused, naming the table's line.
table="$work/layers.txt"
sed 's/^\(ads  *ui  *\):.*/\1/' "$repo/scripts/layers.txt" > "$table"
line=$(grep -n '^ads  *ui' "$table" | cut -d: -f1)
if out=$(bash "$check" "$repo" "$table" 2>&1); then
    fail "an upward link without a reason passed"
elif [[ "$out" != *"$table:$line: upward link ads -> ui gives no reason"* ]]; then
    fail "the reasonless link is not named:"$'\n'"$out"
fi

if ((failures)); then
    echo "$failures check-layers case(s) failed" >&2
    exit 1
fi
echo "check-layers: every case behaves"
