#!/usr/bin/env bash
# Runs one end-to-end scenario against the real program:
#   run-scenario.sh <tessivo binary> <scenario> <artifact folder>
# (E2E_VIA_LINK=1 starts the program through a symbolic link, as an installed one is started;
# E2E_TIME_LIMIT=<seconds> gives the scenario longer than its usual 55 seconds.)
#
# It copies the program into a temporary folder beside a list folder of three known lists (the
# only lists it sees: its user's and school's data folders are a private one without lists),
# starts a private display, a private D-Bus session with its own XDG_RUNTIME_DIR and HOME, the
# accessibility bus, what the scenario listens with, then the program, and runs the scenario
# (scenarios.py) in the system Python with AT-SPI. The display is a private X server (Xvfb, its
# display number picked by the server itself) with the openbox window manager, except for
# sound_wayland: a headless Weston compositor, the program on Qt's Wayland platform. The
# sound_* scenarios give the program a private PulseAudio server whose only output is a null sink
# that the scenario records (sound_x11_switched_off also starts an XSETTINGS manager, xsettingsd,
# on the display, to switch the desktop's event sounds off and on); the speech scenario runs the Orca screen reader, whose speech
# (speech-dispatcher with a text output module) is appended to a file instead of being heard.
# The lists are those of lists/, A-Z words, played on a US keyboard; the accents scenario and
# the soak play those of accented-lists/, with accented capitals (saved as UTF-8 by a Linux
# editor), on an Italian keyboard. The no_game_* scenarios have folders where no game can be
# played: two lists only (two-lists/; the program shows its error before its window), or lists
# of one-letter words (one-letter-lists/). The scenarios of the lesson's choices, lists kept or
# given to play and the chooser's options play lesson-lists/: a list of many words with double
# consonants, one without any, all three with words with an H. The program's settings are in
# folders of the run: the user's (XDG_CONFIG_HOME) and the school's (XDG_CONFIG_DIRS, empty at
# the start). A scenario may end the program and start it again, as it was started here.
# Every process started here carries a marker in its environment; on the way out, whatever
# happened, each of them is ended by its process id and the temporary folder is removed.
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

# Waits up to $1 seconds for the command that follows to succeed while the process $2 lives.
# Fails, with the log $3, when the process ends or the time runs out.
wait_for_service() {
  local limit=$1 pid=$2 service_log=$3 what=$4
  shift 4
  local deadline=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || fail "$what ended at start; its log: $(cat "$service_log")"
    ((SECONDS < deadline)) || fail "$what did not start in $limit s; its log: $(cat "$service_log")"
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

# What a scenario needs besides the program: the display (x11 or wayland), and what listens to the
# program (nothing, sound or speech).
display_of() { [ "$1" = sound_wayland ] && echo wayland || echo x11; }
listener_of() {
  case $1 in
    sound_*) echo sound ;;
    speech) echo speech ;;
    voice) echo voice ;;
    voice_recording) echo "voice sound" ;;
    *) echo none ;;
  esac
}
# The folder of test lists a scenario plays, and the keyboard layout of its X display.
lists_of() {
  case $1 in
    accents | soak) echo accented-lists ;;
    no_game_two_lists) echo two-lists ;;
    no_game_one_letter) echo one-letter-lists ;;
    lesson_choices | school_default | kept_list | given_lists | chooser_options) echo lesson-lists ;;
    *) echo lists ;;
  esac
}
keyboard_of() {
  case $1 in
    accents | soak) echo it ;;
    *) echo us ;;
  esac
}

# ---------------------------------------------------------------------------------------------
# Inside the D-Bus session: display server or window manager, accessibility bus, listeners,
# program, scenario.
if [ "${1:-}" = --in-session ]; then
  scenario=$2
  work=$3
  artifacts=$4
  marker=$TESSIVO_E2E_RUN
  display=$(display_of "$scenario")
  listener=$(listener_of "$scenario")
  service_pids=()
  app_pid=

  # shellcheck disable=SC2317  # run by the trap
  stop_session() {
    local pid
    for pid in $app_pid "${service_pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
  }
  trap stop_session EXIT

  if [ "$display" = x11 ]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    service_pids+=($!)
    wait_for_service 20 $! "$work/openbox.log" "the window manager (openbox)" \
      sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
    # The keyboard layout is set before the program starts, as on the player's computer.
    layout=$(keyboard_of "$scenario")
    setxkbmap -layout "$layout" || fail "setxkbmap cannot set the keyboard layout $layout"
  fi

  launcher=
  for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher=$candidate && break
  done
  [ -n "$launcher" ] || fail "at-spi-bus-launcher not found (package at-spi2-core)"
  "$launcher" --launch-immediately --a11y=1 >"$work/at-spi.log" 2>&1 &
  service_pids+=($!)
  wait_for_service 20 $! "$work/at-spi.log" "the accessibility bus" \
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetNameOwner string:org.a11y.Bus

  if [[ " $listener " = *" sound "* ]]; then
    # A private sound server: a null sink at CD rate (norewinds: nothing recorded from its
    # monitor is lost when a stream starts), reached through one socket, no authentication.
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
      --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse-native" \
      --load="module-null-sink sink_name=testsink rate=44100 channels=2 norewinds=1" \
      >"$work/pulseaudio.log" 2>&1 &
    service_pids+=($!)
    export PULSE_SERVER="unix:$work/pulse-native"
    wait_for_service 20 $! "$work/pulseaudio.log" "the sound server (pulseaudio)" pactl info
    export E2E_SINK=testsink
  fi

  if [ "$listener" = speech ] || [[ " $listener " = *" voice "* ]]; then
    # speech-dispatcher with one output module, which appends every text it is given to say,
    # one per line, to the spoken file; no sound device is opened. Orca's own debug file is
    # block-buffered, so this file is what the scenario reads; the program's own voice is
    # written there too.
    export E2E_SPOKEN="$work/spoken.txt"
    mkdir -p "$work/speechd/modules" "$work/speechd-log"
    : >"$E2E_SPOKEN"
    cat >"$work/speechd/speechd.conf" <<EOF
AudioOutputMethod "alsa"
AudioALSADevice "null"
LogDir "$work/speechd-log"
AddModule "textlog" "sd_generic" "textlog.conf"
DefaultModule textlog
EOF
    # A module without voices fails to load (and speech-dispatcher ends): give it one per
    # language that Orca may ask for.
    cat >"$work/speechd/modules/textlog.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' '\$DATA' >> $E2E_SPOKEN"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "it" "it" "utf-8"
AddVoice "en" "MALE1" "textlog"
AddVoice "it" "MALE1" "textlog"
DefaultVoice "textlog"
EOF
    speech-dispatcher -s -t 0 -C "$work/speechd" -c unix_socket -S default \
      >"$work/speechd-log/speech-dispatcher.out" 2>&1 &
    service_pids+=($!)
    socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
    wait_for_service 20 $! "$work/speechd-log/speech-dispatcher.out" "speech-dispatcher" \
      test -S "$socket"
    # Orca and the program talk to this server only: with no server, a client would start one
    # of its own.
    export SPEECHD_ADDRESS="unix_socket:$socket"
  fi

  if [ "$listener" = speech ]; then
    # Orca runs once for each user on the whole machine: while the Orca of another test run is
    # on, it says so and ends at once. It is started again, for 30 seconds at most.
    orca_deadline=$((SECONDS + 30))
    while :; do
      orca >"$work/orca.log" 2>&1 &
      orca_pid=$!
      orca_start=${EPOCHREALTIME/./}
      wait_until 10 sh -c "test -s '$E2E_SPOKEN' || ! kill -0 $orca_pid"
      if kill -0 "$orca_pid" 2>/dev/null || ! grep -q "Another screen reader" "$work/orca.log" ||
        ((SECONDS > orca_deadline)); then
        break
      fi
      log "the orca of another test run is on: waiting for it to end"
      sleep 1
    done
    service_pids+=("$orca_pid")
    # Orca is ready once it has said that it is on (about a second after its start).
    wait_for_service 30 "$orca_pid" "$work/orca.log" "the screen reader (orca)" \
      test -s "$E2E_SPOKEN"
    log "orca spoke $(((${EPOCHREALTIME/./} - orca_start) / 1000)) ms after its start:" \
      "$(head -n 1 "$E2E_SPOKEN")"
  fi

  if [ "$display" = wayland ]; then
    # No shell panel or input method: the program's window is the only client.
    printf '[core]\nidle-time=0\n[input-method]\npath=\n' >"$work/weston.ini"
    weston --config="$work/weston.ini" --backend=headless-backend.so --width=1024 \
      --height=768 --socket=tessivo-e2e >"$work/weston.log" 2>&1 &
    service_pids+=($!)
    wait_for_service 20 $! "$work/weston.log" "the compositor (weston)" \
      test -S "$XDG_RUNTIME_DIR/tessivo-e2e"
    export WAYLAND_DISPLAY=tessivo-e2e
    platform=wayland
  else
    platform=xcb
  fi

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
  # The program's settings: the user's in a folder of this run, the school's in another one,
  # empty (a scenario may put a school's settings file there); nothing of the machine's.
  mkdir -p "$work/config" "$work/config-dirs"
  program_env=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=$platform
    LC_ALL=C.UTF-8 XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data"
    XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/config-dirs")
  (cd "$work/elsewhere" && exec env "${program_env[@]}" "$launch" >"$work/tessivo.log" 2>&1) &
  app_pid=$!

  window=
  deadline=$((SECONDS + 30))
  while [ "$display" = x11 ] && [ -z "$window" ]; do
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
  # Under Wayland no client sees another's windows: the scenario waits for the program's window
  # on the accessibility bus.

  export TESSIVO_PID=$app_pid TESSIVO_WINDOW=$window TESSIVO_FOLDER="$work/app"
  # How a scenario starts the program again, as it was started here (tessivo_e2e.App.start).
  TESSIVO_LAUNCH=$launch TESSIVO_ENV=$(printf '%s\n' "${program_env[@]}")
  export TESSIVO_LAUNCH TESSIVO_ENV
  E2E_LISTS="$here/$(lists_of "$scenario")"
  export E2E_LISTS E2E_ARTIFACTS="$artifacts" E2E_SCENARIO="$scenario"
  export E2E_WORK="$work" E2E_DISPLAY=$display PYTHONDONTWRITEBYTECODE=1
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
    if [ "$display" = x11 ] && import -window root "$artifacts/$scenario-failure.png" 2>/dev/null
    then
      log "screen at the failure: $artifacts/$scenario-failure.png"
    fi
    log "program output:"
    sed 's/^/  | /' "$work/tessivo.log" >&2
    for service_log in pulseaudio.log weston.log orca.log; do
      [ -s "$work/$service_log" ] || continue
      log "$service_log:"
      tail -n 30 "$work/$service_log" | sed 's/^/  | /' >&2
    done
    [ -n "${E2E_SPOKEN:-}" ] && log "all that was spoken: $artifacts/$scenario-spoken.txt"
  fi
  [ -n "${E2E_SPOKEN:-}" ] && cp "$E2E_SPOKEN" "$artifacts/$scenario-spoken.txt"
  exit $status
fi

# ---------------------------------------------------------------------------------------------
# Outside: arguments, tools, the copy of the program, the X server and the D-Bus session.
[ $# -eq 3 ] || fail "usage: run-scenario.sh <tessivo binary> <scenario> <artifact folder>"
binary=$1
scenario=$2
artifacts=$3
[ -x "$binary" ] || fail "no program at $binary"
display=$(display_of "$scenario")
listener=$(listener_of "$scenario")

tools=(dbus-run-session dbus-send timeout)
if [ "$display" = x11 ]; then
  tools+=(Xvfb openbox xdotool xprop import setxkbmap)
else
  tools+=(weston)
fi
case " $listener " in
  *" sound "*) tools+=(pulseaudio pactl parec) ;;
esac
case $listener in
  speech) tools+=(speech-dispatcher orca) ;;
  voice*) tools+=(speech-dispatcher) ;;
esac
[ "$scenario" = sound_x11_switched_off ] && tools+=(xsettingsd)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing: run scripts/install-deps.sh test (as root)"
done
[ -x /usr/lib/speech-dispatcher-modules/sd_generic ] || [ "$listener" = none ] ||
  [ "$listener" = sound ] ||
  fail "speech-dispatcher's generic output module is missing (package speech-dispatcher)"
"$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
  2>/dev/null || fail "$python cannot load gi.repository.Atspi (python3-gi, gir1.2-atspi-2.0)"

mkdir -p "$artifacts" || fail "cannot make the artifact folder $artifacts"
rm -f "$artifacts/$scenario".* "$artifacts/$scenario"-*.*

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
mkdir -p "$work/app/tutte_le_liste" "$work/runtime" "$work/home" "$work/data"
# It also looks for lists in the user's and the school's data folders (XDG_DATA_HOME,
# XDG_DATA_DIRS): for the program both are $work/data, which holds no lists, only a link to the
# sound themes, looked for there too.
ln -s /usr/share/sounds "$work/data/sounds" || fail "cannot link the sound themes"
chmod 700 "$work/runtime"
cp "$binary" "$work/app/tessivo" || fail "cannot copy the program"
cp "$here/$(lists_of "$scenario")"/*.txt "$work/app/tutte_le_liste/" ||
  fail "cannot copy the test lists"

export TESSIVO_E2E_RUN=$marker
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
# Settings live in memory: no dconf service is started, nothing of the machine's is read.
export GSETTINGS_BACKEND=memory
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY SESSION_MANAGER PULSE_SERVER \
  SPEECHD_ADDRESS XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME E2E_SPOKEN
# No speech synthesis is reached (nor started) unless the scenario listens to it: the program's
# voice is out of reach, and says nothing over the sounds that a scenario records.
export SPEECHD_ADDRESS="unix_socket:$work/no-speech-dispatcher"

if [ "$display" = x11 ]; then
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
else
  unset DISPLAY
  log "scenario $scenario on a headless Wayland compositor"
fi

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
