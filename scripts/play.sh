#!/usr/bin/env bash
# Sets up, builds and starts Tessivo with the sample lists (Debian 12, as root or with sudo).
# Only what playing needs is installed and built: no tests (BUILD_TESTING off).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-play --target tessivo sample_lists

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tessivo is built (build-play/tessivo), but there is no display to show its window on." >&2
  exit 1
fi
exec build-play/tessivo
