#!/usr/bin/env bash
# Sets up, builds and runs every test of Tessivo, in two trees made from the presets of
# CMakePresets.json:
#   build-release/  the program as the Debian package has it (g++, Debian's flags, /usr): its
#                   start-up and end-to-end tests, the package made from this very tree and
#                   checked, the sources' format, a configure with testing off
#   build-asan/     clang++ with AddressSanitizer and UndefinedBehaviorSanitizer: the unit and
#                   widget tests, and a minute of fuzzing of the list reader
# The release tree is built first, and its tests start at once: the end-to-end tests spend most
# of their time waiting on the program they play, and meanwhile the sanitizer tree is built and
# tested on the cores they leave. Its build and tests run at the lowest priority (nice), so that
# the end-to-end tests, which watch the clock, get a core whenever they need one. Each ctest runs
# as many tests at once as the machine has cores; every line of a tree is marked with its name.
set -euo pipefail
cd "$(dirname "$0")/.."

# How long each step took, said as it ends.
step_start=$SECONDS
took() {
  echo "test.sh: $1 took $((SECONDS - step_start)) s"
  step_start=$SECONDS
}
# Runs the command that follows with every line of its output marked with the tree $1 (its
# status is the command's: pipefail is on).
marked() {
  local tree=$1
  shift
  "$@" 2>&1 | sed -u "s/^/[$tree] /"
}
# The processes under process $1, read from /proc (procps may be missing).
descendants() {
  local stat line fields pid
  for stat in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$stat" || continue
    # shellcheck disable=SC2206  # the fields after the name: state, parent, ...
    fields=(${line##*) })
    [ "${fields[1]}" = "$1" ] || continue
    pid=${stat#/proc/}
    pid=${pid%/stat}
    echo "$pid"
    descendants "$pid"
  done
}
# Whatever the script started is ended with it, were it to end first (a failure or an
# interruption): the builds, both ctest runs and every test they run (an end-to-end test then
# ends what it started).
stop_everything() {
  # shellcheck disable=SC2046  # one process id a word
  kill -TERM $(descendants $$) 2>/dev/null || true
}
trap stop_everything EXIT

bash scripts/install-deps.sh test
took "checking the packages"
jobs=$(nproc)

# Each configure runs on one core: both at once. A tree left by an earlier run keeps its cache
# and takes the preset's values anew.
pids=()
for preset in release asan; do
  mkdir -p "build-$preset"
  cmake --preset "$preset" >"build-$preset/configure.log" 2>&1 &
  pids+=($!)
done
for preset in release asan; do
  wait "${pids[0]}" || { cat "build-$preset/configure.log" >&2; exit 1; }
  pids=("${pids[@]:1}")
done
took "configuring build-release and build-asan"

cmake --build --preset release --parallel "$jobs"
took "building build-release"

{
  release_start=$SECONDS
  status=0
  marked release ctest --preset release --parallel "$jobs" --output-log build-release/ctest.log ||
    status=$?
  echo "test.sh: testing build-release (beside build-asan) took $((SECONDS - release_start)) s"
  exit $status
} &
release_pid=$!

asan_status=0
if marked asan nice -n 19 cmake --build --preset asan --parallel "$jobs"; then
  took "building build-asan (beside the release tree's tests)"
  marked asan nice -n 19 ctest --preset asan --parallel "$jobs" --output-log build-asan/ctest.log ||
    asan_status=1
  took "testing build-asan"
else
  asan_status=1
fi

release_status=0
wait "$release_pid" || release_status=1
# Both trees' counts in one closing line.
passed=0
failed=0
for preset in release asan; do
  read -r f t < <(sed -n 's/.* tests passed, \([0-9]*\) tests\? failed out of \([0-9]*\).*/\1 \2/p' \
                    "build-$preset/ctest.log" 2>/dev/null | tail -1) || true
  passed=$((passed + ${t:-0} - ${f:-0}))
  failed=$((failed + ${f:-0}))
  f= t=
done
[ $asan_status -eq 0 ] || echo "test.sh: build-asan FAILED" >&2
[ $release_status -eq 0 ] || echo "test.sh: build-release FAILED" >&2
echo "$passed passed, $failed failed"
exit $((asan_status || release_status))
