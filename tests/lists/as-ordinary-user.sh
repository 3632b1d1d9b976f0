#!/usr/bin/env bash
# Runs, when the tests run as root, the test cases (of the lists, of the results) that need a user
# other than root as an ordinary user (nobody): root reads and writes every file and folder, so
# these cases skip themselves as root, and run here.
#   as-ordinary-user.sh <list test program>
#
# Which cases: those whose full GoogleTest name holds "Permission" (the gtest filter
# *Permission*), such as a list or a list folder without read permission. A case that needs
# another user than root must have "Permission" in its name (test, fixture or parameter name),
# and skip itself as root; a case run here needlessly costs only its time. Finding no such case
# is a failure, so that a renamed case is not lost without a word.
# Run as any other user, the program's cases have run already, and this is skipped (exit 77).
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exit 77
[ $# -eq 1 ] || { echo "usage: as-ordinary-user.sh <list test program>" >&2; exit 2; }
filter='*Permission*'

# The build folder may be out of nobody's reach (under /root): a copy in a folder of its own.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
program="$work/$(basename "$1")"
cp "$1" "$program"
cd "$work"
# No list folder of any user: the tests make their own lists. The sanitizers' options, when the
# program is built with them, go along.
run_as_nobody() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env \
    env HOME=/nonexistent XDG_DATA_HOME=/nonexistent/data XDG_DATA_DIRS=/nonexistent/data \
    ${ASAN_OPTIONS+"ASAN_OPTIONS=$ASAN_OPTIONS"} ${UBSAN_OPTIONS+"UBSAN_OPTIONS=$UBSAN_OPTIONS"} \
    "$program" "$@"
}
cases=$(run_as_nobody --gtest_list_tests --gtest_filter="$filter" | grep -c '^ ' || true)
if [ "$cases" -eq 0 ]; then
  echo "no list test case has \"Permission\" in its name: nothing would run as an ordinary user" >&2
  exit 1
fi
echo "$cases cases as nobody: $filter"
run_as_nobody --gtest_filter="$filter"
