#!/usr/bin/env bash
# Checks the folder graph: a file under src/<folder> includes headers of another folder only where
# the table allows it (scripts/layers.txt), and src/engine includes no game folder at all.
#
#   check-layers.sh [ROOT [TABLE]]   ROOT holds src/ (default: this repository), TABLE the links
#                                    (default: layers.txt beside this script)
# Includes name their folder from src/ (relative ones are refused). Prints every offending include
# as file:line and exits 1 when there is one.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="${1:-$here/..}"
table="${2:-$here/layers.txt}"
cd "$root"

if [[ ! -d src ]]; then
    echo "check-layers: no src/ folder under $root" >&2
    exit 1
fi

folders=$(find src -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](\.\.?/|[A-Za-z_]+/)' src || true)

awk -v folders="$folders" -v table="$table" '
function fail(msg) { print msg > "/dev/stderr"; bad = 1 }
BEGIN {
    while ((getline line < table) > 0) {
        ++lineNo
        sub(/#.*/, "", line)
        if (line ~ /^[[:space:]]*$/) continue
        n = split(line, f, /[[:space:]]+/)
        first = (f[1] == "") ? 2 : 1
        if (f[first] == "order") {
            for (i = first + 1; i <= n; ++i) if (f[i] != "") rank[f[i]] = ++ranks
            continue
        }
        from = f[first]; to = f[first + 1]
        if (!(from in rank) || !(to in rank)) {
            fail(table ":" lineNo ": link " from " -> " to " names a folder missing from the order")
            continue
        }
        if (rank[to] > rank[from] && line !~ /:[[:space:]]*[^[:space:]]/)
            fail(table ":" lineNo ": upward link " from " -> " to " gives no reason")
        allowed[from SUBSEP to] = 1
    }
    if (!ranks) fail(table ": no order line")
    nFolders = split(folders, present, "\n")
    for (i = 1; i <= nFolders; ++i)
        if (present[i] != "" && present[i] != "engine" && !(present[i] in rank))
            fail("src/" present[i] ": folder missing from the order in " table)
    rank["engine"] = 0
}
{
    # path:line:text
    path = $0; sub(/:.*/, "", path)
    rest = substr($0, length(path) + 2)
    num = rest; sub(/:.*/, "", num)
    text = substr(rest, length(num) + 2)
    split(path, parts, "/")
    from = parts[2]
    target = text; sub(/^[^"<]*["<]/, "", target); sub(/\/.*/, "", target)
    if (target ~ /^\./) {
        fail(path ":" num ": a relative include hides its folder; name it from src/ (" text ")")
        next
    }
    if (!(target in rank) || target == from) next
    if (from == "engine") {
        fail(path ":" num ": the engine includes the game folder " target "/")
    } else if (target != "engine" && !((from SUBSEP target) in allowed)) {
        fail(path ":" num ": " from "/ may not include " target "/ (" text ")")
    }
}
END { exit bad }
' <<< "$hits" || {
    echo "check-layers: includes outside the folder graph (see $table)" >&2
    exit 1
}
echo "check-layers: every include of src/ follows the folder graph."
