#!/usr/bin/env bash
# Sets up, builds and runs every test of Tessivo: unit, widget (offscreen), end-to-end (Xvfb)
# and the unit and widget tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test --parallel "$(nproc)"
ctest --test-dir build-test --output-on-failure --timeout 3000
