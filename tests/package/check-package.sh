#!/usr/bin/env bash
# Checks the Debian package of a tree configured from the release preset, as the package command
# makes it:
#   check-package.sh <source folder> <build folder> <work folder>
#
# It makes the .deb of the build folder with scripts/package.sh --from (which refuses a tree
# not configured as the release preset configures: Debian's flags, prefix /usr), then checks its
# control fields, that it holds exactly the expected files with the expected kinds and modes,
# that lintian finds no error or warning, that the menu entry and the software-centre data pass
# their validators, and that the program unpacked from it (dpkg-deb -x into a temporary root,
# never installed) starts under Xvfb with the packaged lists. Every check says what it found.
set -uo pipefail

fail() {
  echo "package: FAIL: $*" >&2
  exit 1
}
log() { echo "package: $*"; }

[ $# -eq 3 ] || fail "usage: check-package.sh <source folder> <build folder> <work folder>"
source=$1
build=$2
work=$(realpath -m "$3")
mkdir -p "$work" || fail "cannot make $work"

for tool in dpkg-deb lintian desktop-file-validate appstreamcli Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh test (as root)"
done

# --- the package command ------------------------------------------------------------------
log "making the package of $build (scripts/package.sh --from)"
bash "$source/scripts/package.sh" --from "$build" >"$work/package.log" 2>&1 ||
  fail "the package command failed; its output:
$(tail -n 40 "$work/package.log")"
deb=$(tail -n 1 "$work/package.log")
[ -f "$deb" ] && [[ $deb == *.deb ]] ||
  fail "the last line of the package command is not a .deb: '$deb'"
log "made $deb"

# --- control fields -----------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tessivo ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = 1.0-1 ] || fail "Version is '$(field Version)', expected 1.0-1"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)', expected games"
depends=$(field Depends)
# Named by hand (loaded or started at run time), and found by dpkg-shlibdeps (linked).
for package in qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core fonts-liberation xdg-utils \
  sound-theme-freedesktop libcanberra-pulse libqt6sql6-sqlite libc6 libstdc++6 libqt6core6 \
  libqt6gui6 libqt6widgets6 libicu72 libcanberra0 libxcb1 libspeechd2; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends lacks $package: $depends"
done
# The speech server and its Italian voice: recommended, the game plays without them.
recommends=$(field Recommends)
for package in speech-dispatcher speech-dispatcher-espeak-ng; do
  [[ ", $recommends," == *", $package,"* ]] || fail "Recommends lacks $package: $recommends"
done
log "control fields: Section games, Depends: $depends; Recommends: $recommends"

# --- contents -----------------------------------------------------------------------------
# Every file and link of the package (folders aside), with its mode; nothing else may be there.
expected=$(
  {
    echo "lrwxrwxrwx ./usr/games/tessivo -> ../lib/games/tessivo/tessivo"
    echo "-rwxr-xr-x ./usr/lib/games/tessivo/tessivo"
    for list in "$source"/lists/*.txt; do
      echo "-rw-r--r-- ./usr/lib/games/tessivo/tutte_le_liste/${list##*/}"
    done
    echo "-rw-r--r-- ./usr/share/applications/tessivo.desktop"
    echo "-rw-r--r-- ./usr/share/metainfo/org.example.tessivo.metainfo.xml"
    for size in 16 22 24 32 48 64 128 256; do
      echo "-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/tessivo.png"
    done
    echo "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/tessivo.svg"
    echo "-rw-r--r-- ./usr/share/man/man6/tessivo.6.gz"
    echo "-rw-r--r-- ./usr/share/doc/tessivo/copyright"
    echo "-rw-r--r-- ./usr/share/doc/tessivo/changelog.Debian.gz"
    echo "-rw-r--r-- ./usr/share/doc/tessivo/guida-insegnanti.md"
    echo "-rw-r--r-- ./usr/share/lintian/overrides/tessivo"
  } | sort
)
contents=$(dpkg-deb --contents "$deb") || fail "dpkg-deb cannot list $deb"
actual=$(awk '$1 !~ /^d/ { $2 = $3 = $4 = $5 = ""; print }' <<<"$contents" |
  sed -E 's/ +/ /g' | sort)
[ "$actual" = "$expected" ] || fail "the package does not hold the expected files:
$(diff <(echo "$expected") <(echo "$actual") | sed 's/^</  missing:/; s/^>/  unexpected:/' |
  grep -E 'missing|unexpected')"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { bad = 1; print } END { exit bad }' <<<"$contents" ||
  fail "folders without mode 755 (above)"
awk '$2 != "root/root" { bad = 1; print } END { exit bad }' <<<"$contents" ||
  fail "entries not owned by root (above)"
log "contents: $(wc -l <<<"$expected") files and links, as expected"

# --- lintian ------------------------------------------------------------------------------
lintian_status=0
lintian_out=$(lintian --fail-on error,warning --display-info "$deb" 2>&1 |
  grep -v '^running with root privileges') || lintian_status=$?
[ -n "$lintian_out" ] && echo "$lintian_out" | sed 's/^/  lintian | /'
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings (above)"
grep -q '^[EW]:' <<<"$lintian_out" && fail "lintian reports errors or warnings (above)"
log "lintian: no error, no warning"

# --- the files, unpacked ------------------------------------------------------------------
root=$(mktemp -d "${TMPDIR:-/tmp}/tessivo-package.XXXXXX") || fail "cannot make a temporary root"
root=$(realpath "$root")
xvfb_pid=
app_pid=
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  local status=$?
  for pid in $app_pid $xvfb_pid; do kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  rm -rf "$root"
  exit $status
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb cannot unpack $deb"

desktop_out=$(desktop-file-validate "$root/usr/share/applications/tessivo.desktop" 2>&1)
[ $? -eq 0 ] && [ -z "$desktop_out" ] || fail "desktop-file-validate:
$desktop_out"
log "desktop-file-validate: no error, warning or hint"

appstream_out=$(appstreamcli validate --no-net --pedantic --no-color \
  "$root/usr/share/metainfo/org.example.tessivo.metainfo.xml" 2>&1)
appstream_status=$?
echo "$appstream_out" | sed 's/^/  appstreamcli | /'
[ $appstream_status -eq 0 ] || fail "appstreamcli validate failed"
grep -qE '^ *[EWIP]:' <<<"$appstream_out" && fail "appstreamcli validate reports issues (above)"
log "appstreamcli validate --no-net: no error, warning or remark"

# --- the program, from the unpacked package -----------------------------------------------
mkdir -m 700 "$root/runtime"
exec 3>"$root/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$root/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$root/display" ] && break; sleep 0.1; done
[ -s "$root/display" ] || fail "Xvfb did not start: $(cat "$root/xvfb.log")"
DISPLAY=":$(head -n 1 "$root/display")"
export DISPLAY

# Started through the command's link, from another folder: the lists are those beside the real
# program, and the caption says where they are looked for. The user's and the school's data
# folders are one that does not exist: no lists of this machine are seen.
mkdir "$root/elsewhere"
(cd "$root/elsewhere" &&
  exec env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY \
    XDG_RUNTIME_DIR="$root/runtime" XDG_DATA_HOME="$root/no-data" XDG_DATA_DIRS="$root/no-data" \
    QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$root/usr/games/tessivo" >"$root/tessivo.log" 2>&1) &
app_pid=$!
want="$root/usr/lib/games/tessivo/tutte_le_liste/*.txt"
caption=
for _ in $(seq 300); do
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before showing its window:
$(cat "$root/tessivo.log")"
  window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
  if [ -n "$window" ]; then
    caption=$(xdotool getwindowname "$window" 2>/dev/null)
    [ "$caption" = "$want" ] && break
  fi
  sleep 0.1
done
[ "$caption" = "$want" ] || fail "the window's caption is '$caption', expected '$want':
$(cat "$root/tessivo.log")"
windows=$(xdotool search --onlyvisible --pid "$app_pid" | wc -l)
[ "$windows" -eq 1 ] || fail "$windows windows are shown (an error box?), expected the game's only"
log "the unpacked program shows its window with the packaged lists: $caption"
log "passed"
