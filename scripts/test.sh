#!/usr/bin/env bash
# Sets up, builds and runs every test of Tessivo, in two trees made from the presets of
# CMakePresets.json:
#   build-asan/     clang++ with AddressSanitizer and UndefinedBehaviorSanitizer: the unit and
#                   widget tests, and a minute of fuzzing of the list reader
#   build-release/  the program as the Debian package has it (g++, Debian's flags, /usr): its
#                   start-up and end-to-end tests, the package made from this very tree and
#                   checked, the sources' format, a configure with testing off
# Each tree's tests run side by side, as many at once as the machine has cores, and the two
# trees' tests at the same time: the fuzzer keeps one core busy for its minute, while the
# end-to-end tests spend most of theirs waiting on the program they play. The output of each
# line is marked with its tree.
set -euo pipefail
cd "$(dirname "$0")/.."

# How long each step took, said as it ends.
step_start=$SECONDS
took() {
  echo "test.sh: $1 took $((SECONDS - step_start)) s"
  step_start=$SECONDS
}

bash scripts/install-deps.sh test
took "checking the packages"
jobs=$(nproc)
trees=(asan release)

# Each configure runs on one core: both at once. A tree left by an earlier run keeps its cache
# and takes the preset's values anew.
pids=()
for preset in "${trees[@]}"; do
  mkdir -p "build-$preset"
  cmake --preset "$preset" >"build-$preset/configure.log" 2>&1 &
  pids+=($!)
done
for i in "${!trees[@]}"; do
  wait "${pids[$i]}" || { cat "build-${trees[$i]}/configure.log" >&2; exit 1; }
done
took "configuring ${trees[*]}"

for preset in "${trees[@]}"; do
  cmake --build --preset "$preset" --parallel "$jobs"
  took "building build-$preset"
done

pids=()
for preset in "${trees[@]}"; do
  (set -o pipefail; ctest --preset "$preset" --parallel "$jobs" 2>&1 | sed -u "s/^/[$preset] /") &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
took "testing"
exit $status
