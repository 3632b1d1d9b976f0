#!/usr/bin/env bash
# The mail opener is left to run when the program quits: it is neither ended nor warned about.
#   opener-outlives-program.sh <openerprobe binary>
set -uo pipefail
probe=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tessivo-opener.XXXXXX")
trap 'touch "$work/gate"; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A stand-in opener: notes its process id, waits for the gate (10 s at most), writes to its output
# and error (a program it starts would: a pipe whose reader has gone would kill it), then notes
# that it got to its end.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
echo \$\$ > "$work/started"
n=0
while [ ! -e "$work/gate" ] && [ \$n -lt 500 ]; do sleep 0.02; n=\$((n + 1)); done
echo "opener: output after the program's end"
echo "opener: error after the program's end" >&2
: > "$work/done"
SCRIPT
chmod +x "$work/bin/xdg-open"

PATH="$work/bin:$PATH" QT_QPA_PLATFORM=offscreen "$probe" >"$work/stdout" 2>"$work/stderr"
status=$?
[ $status -eq 0 ] || fail "the program ended with status $status: $(cat "$work/stderr")"
[ -s "$work/started" ] || fail "the opener was not started"
grep -q "Destroyed while process" "$work/stderr" && fail "a warning at exit: $(cat "$work/stderr")"
kill -0 "$(cat "$work/started")" 2>/dev/null || fail "the opener was ended with the program"

touch "$work/gate"
for _ in $(seq 200); do
  [ -e "$work/done" ] && echo "the opener ran to its end after the program had quit" && exit 0
  sleep 0.05
done
fail "the opener never got to its end"
