#!/usr/bin/env bash
# The engine stands alone: nothing under src/engine may include a header of a game folder.
set -euo pipefail
cd "$(dirname "$0")/.."
game='core|map|server|net|move|ai|world|progress|editor|input|ui|ads|audio|app'
if hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](${game})/" src/engine); then
  echo "check-layers: src/engine includes game headers:" >&2
  echo "$hits" >&2
  exit 1
fi
echo "check-layers: src/engine includes no game header."
