#!/usr/bin/env bash
# Installs every Debian package the game, its tests, benchmarks and fuzzers need.
# Idempotent: installs only what is missing; runs `apt-get update` first when something is.
set -euo pipefail

PACKAGES=(
  # build tools
  g++ cmake ninja-build pkg-config make git clang-format
  # content generators under tools/
  python3
  # fuzzers (clang 14 cannot compile C++20 ranges against GCC 12's library)
  clang-16 libclang-rt-16-dev
  # libraries
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libstb-dev
  nlohmann-json3-dev libtsl-ordered-map-dev libfmt-dev libenet-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fonts
  fonts-dejavu-core fonts-wqy-microhei
  # rendering without a display: Mesa GL/EGL, Xvfb
  libgl1-mesa-dri libegl-mesa0 libegl1 libgles2 xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages are installed."
  exit 0
fi

if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: apt-get not found; this script needs Debian 12 or a relative." >&2
  echo "install-deps: missing packages: ${missing[*]}" >&2
  exit 1
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    echo "install-deps: not root and sudo is not available; install these packages by hand:" >&2
    echo "  ${missing[*]}" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -q; then
  echo "install-deps: apt-get update failed (no network or no package sources?)" >&2
  exit 1
fi
if ! "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "install-deps: apt-get install failed for: ${missing[*]}" >&2
  exit 1
fi
echo "install-deps: done."
