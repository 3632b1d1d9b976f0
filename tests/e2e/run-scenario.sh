#!/usr/bin/env bash
# Runs one end-to-end scenario against the real program:
#   run-scenario.sh <tessivo binary> <scenario> <artifact folder>
# (E2E_VIA_LINK=1 starts the program through a symbolic link, as an installed one is started;
# E2E_TIME_LIMIT=<seconds> gives the scenario longer than its usual 55 seconds.)
#
# It copies the program into a temporary folder beside a list folder of three known lists, starts
# a private X server (Xvfb, its display number picked by the server itself), a private D-Bus
# session with its own XDG_RUNTIME_DIR, the openbox window manager and the accessibility bus, then
# the program, and runs the scenario (scenarios.py) in the system Python with AT-SPI. Every process
# started here carries a marker in its environment; on the way out, whatever happened, each of
# them is ended by its process id and the temporary folder is removed.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
python=/usr/bin/python3
time_limit=${E2E_TIME_LIMIT:-55}

fail() {
  echo "e2e: FAIL: $*" >&2
  exit 1
}

log() { echo "e2e: $*" >&2; }

# Waits up to $1 seconds for the command that follows to succeed.
wait_until() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# The processes that carry this run's marker in their environment (this shell excepted). Bash
# builtins only, so that the scan starts no process of its own.
marked_processes() {
  local entry var vars
  for entry in /proc/[0-9]*; do
    [ "${entry#/proc/}" = $$ ] && continue
    mapfile -t -d "" vars 2>/dev/null <"$entry/environ" || continue
    for var in "${vars[@]}"; do
      [ "$var" = "TESSIVO_E2E_RUN=$marker" ] && echo "${entry#/proc/}" && break
    done
  done
}

# ---------------------------------------------------------------------------------------------
# Inside the D-Bus session: window manager, accessibility bus, program, scenario.
if [ "${1:-}" = --in-session ]; then
  scenario=$2
  work=$3
  artifacts=$4
  marker=$TESSIVO_E2E_RUN
  wm_pid=
  bus_pid=
  app_pid=

  # shellcheck disable=SC2317  # run by the trap
  stop_session() {
    local pid
    for pid in $app_pid $bus_pid $wm_pid; do kill -TERM "$pid" 2>/dev/null; done
  }
  trap stop_session EXIT

  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  wait_until 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "the window manager (openbox) did not start; its log: $(cat "$work/openbox.log")"

  launcher=
  for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher=$candidate && break
  done
  [ -n "$launcher" ] || fail "at-spi-bus-launcher not found (package at-spi2-core)"
  "$launcher" --launch-immediately --a11y=1 >"$work/at-spi.log" 2>&1 &
  bus_pid=$!
  wait_until 20 dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetNameOwner string:org.a11y.Bus ||
    fail "the accessibility bus did not start; its log: $(cat "$work/at-spi.log")"

  # Started from another folder: the lists are looked for beside the program, not here. With
  # E2E_VIA_LINK=1 the program is started as an installed one is, through a symbolic link in a
  # bin/ folder of its own: the lists are still the ones beside the real executable.
  mkdir -p "$work/elsewhere"
  launch="$work/app/tessivo"
  if [ "${E2E_VIA_LINK:-0}" = 1 ]; then
    mkdir -p "$work/bin"
    ln -s ../app/tessivo "$work/bin/tessivo"
    launch="$work/bin/tessivo"
  fi
  (cd "$work/elsewhere" &&
    exec env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb \
      LC_ALL=C.UTF-8 "$launch" >"$work/tessivo.log" 2>&1) &
  app_pid=$!

  window=
  deadline=$((SECONDS + 30))
  while [ -z "$window" ]; do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      wait "$app_pid"
      fail "the program ended (status $?) before showing its window; its output:
$(cat "$work/tessivo.log")"
    fi
    ((SECONDS < deadline)) || fail "the program showed no window; its output:
$(cat "$work/tessivo.log")"
    window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
    [ -n "$window" ] || sleep 0.05
  done

  export TESSIVO_PID=$app_pid TESSIVO_WINDOW=$window TESSIVO_FOLDER="$work/app"
  export E2E_LISTS="$here/lists" E2E_ARTIFACTS="$artifacts" E2E_SCENARIO="$scenario"
  export E2E_WORK="$work" PYTHONDONTWRITEBYTECODE=1
  timeout -k 5 "$time_limit" "$python" "$here/scenarios.py" "$scenario"
  status=$?
  if [ $status -eq 124 ] || [ $status -eq 137 ]; then
    log "the scenario ran out of time"
  fi

  if [ $status -eq 0 ] && [ -e "$work/quit-expected" ]; then
    # The scenario closed the program: it must have ended on its own, cleanly.
    wait_until 10 sh -c "! kill -0 $app_pid" || { log "the program did not end"; status=1; }
    wait "$app_pid"
    app_status=$?
    app_pid=
    [ $app_status -eq 0 ] || { log "the program ended with status $app_status"; status=1; }
  elif ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid"
    log "the program ended unexpectedly with status $?"
    app_pid=
    status=1
  fi

  if [ $status -ne 0 ]; then
    import -window root "$artifacts/$scenario-failure.png" 2>/dev/null &&
      log "screen at the failure: $artifacts/$scenario-failure.png"
    log "program output:"
    sed 's/^/  | /' "$work/tessivo.log" >&2
  fi
  exit $status
fi

# ---------------------------------------------------------------------------------------------
# Outside: arguments, tools, the copy of the program, the X server and the D-Bus session.
[ $# -eq 3 ] || fail "usage: run-scenario.sh <tessivo binary> <scenario> <artifact folder>"
binary=$1
scenario=$2
artifacts=$3
[ -x "$binary" ] || fail "no program at $binary"

for tool in Xvfb openbox xdotool xprop dbus-run-session dbus-send import timeout; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing: run scripts/install-deps.sh test (as root)"
done
"$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
  2>/dev/null || fail "$python cannot load gi.repository.Atspi (python3-gi, gir1.2-atspi-2.0)"

mkdir -p "$artifacts" || fail "cannot make the artifact folder $artifacts"
rm -f "$artifacts/$scenario.png" "$artifacts/$scenario-failure.png"

work=$(mktemp -d "${TMPDIR:-/tmp}/tessivo-e2e.XXXXXX") || fail "cannot make a temporary folder"
work=$(realpath "$work")
marker=$work
xvfb_pid=
session_pid=

# shellcheck disable=SC2317  # run by the trap
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  for pid in $session_pid $xvfb_pid; do kill -TERM "$pid" 2>/dev/null; done
  local pids tries=0
  mapfile -t pids < <(marked_processes)
  ((${#pids[@]})) && kill -TERM "${pids[@]}" 2>/dev/null
  while mapfile -t pids < <(marked_processes) && ((${#pids[@]})) && ((tries++ < 100)); do
    sleep 0.05
  done
  ((${#pids[@]})) && kill -KILL "${pids[@]}" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT
trap 'log "interrupted"; exit 1' INT TERM HUP

# The program looks for its lists beside its real executable, symbolic links resolved: copy it.
mkdir -p "$work/app/tutte_le_liste" "$work/runtime"
chmod 700 "$work/runtime"
cp "$binary" "$work/app/tessivo" || fail "cannot copy the program"
cp "$here"/lists/*.txt "$work/app/tutte_le_liste/" || fail "cannot copy the test lists"

export TESSIVO_E2E_RUN=$marker
export XDG_RUNTIME_DIR="$work/runtime"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY SESSION_MANAGER

# Xvfb writes the number of the display it took to file descriptor 3.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_until 10 test -s "$work/display" ||
  fail "Xvfb did not start; its log: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
wait_until 10 xprop -root _NET_SUPPORTING_WM_CHECK ||
  fail "cannot reach the X server on $DISPLAY"

log "scenario $scenario on display $DISPLAY"
# Every wait here is bounded, and the session as a whole too, so that the harness ends (and
# cleans up) before ctest's limit: 120 seconds, more for a scenario given a longer E2E_TIME_LIMIT.
timeout -k 5 $((time_limit + 25)) dbus-run-session -- \
  bash "${BASH_SOURCE[0]}" --in-session "$scenario" "$work" "$artifacts" &
session_pid=$!
wait "$session_pid"
status=$?
session_pid=
[ $status -eq 124 ] && fail "scenario $scenario ran out of time"
[ $status -eq 0 ] || fail "scenario $scenario failed"
log "scenario $scenario passed"
