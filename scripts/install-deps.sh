#!/usr/bin/env bash
# Installs, as root on Debian 12, the packages Tessivo needs to build, run, package and test.
# Packages already present are skipped; nothing is asked.
#   install-deps.sh run       what building and playing needs
#   install-deps.sh package   that, plus what making the Debian package needs
#   install-deps.sh test      all of that, plus what the tests and benchmarks need
set -euo pipefail

# libcanberra-dev brings libcanberra and the freedesktop sound theme (the game's sounds), which
# libcanberra-pulse plays through the sound server, a right answer's softer; the desktop's switch
# for them is read from the X server with xcb (libxcb1-dev). The words are said through
# speech-dispatcher (its client library, libspeechd-dev; the server with its free Italian voice,
# speech-dispatcher-espeak-ng). The pupils' results are SQLite files, opened through Qt's SQLite
# driver (libqt6sql6-sqlite), a plugin loaded at run time.
build=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libicu-dev
       libcanberra-dev libcanberra-pulse libxcb1-dev libspeechd-dev
       speech-dispatcher speech-dispatcher-espeak-ng qt6-qpa-plugins qt6-translations-l10n
       fonts-dejavu-core fonts-liberation xdg-utils libqt6sql6-sqlite)
package=(dpkg-dev file)
# The end-to-end tests also record the program's sound from a private sound server (pulseaudio,
# pulseaudio-utils), run it under a headless Wayland compositor (weston, qt6-wayland) and listen
# to it through the Orca screen reader (orca, which brings speech-dispatcher); they play accented
# lists on the Italian keyboard layout (setxkbmap from x11-xkb-utils, the layouts in xkb-data);
# they switch the desktop's event sounds off through an XSETTINGS manager (xsettingsd).
# The list-load benchmark also loads the Italian dictionary (witalian).
test=(libgtest-dev xvfb xauth xdotool openbox x11-utils x11-xkb-utils xkb-data dbus dbus-x11
      at-spi2-core gir1.2-atspi-2.0 python3 python3-gi imagemagick locales time git xsettingsd
      clang-format lintian desktop-file-utils appstream pulseaudio pulseaudio-utils orca weston
      qt6-wayland clang libclang-rt-14-dev witalian)

want=("${build[@]}")
case "${1:-run}" in
  run) ;;
  package) want+=("${package[@]}") ;;
  test) want+=("${package[@]}" "${test[@]}") ;;
  *)
    echo "usage: install-deps.sh [run|package|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing; run this as root (or with sudo)." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update -qq
apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
