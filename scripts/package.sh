#!/usr/bin/env bash
# Builds Tessivo's Debian package (Debian 12, as root or with sudo): installs what building it
# needs, builds the program without its tests in build-package/ (or the folder given) with
# Debian's compiler flags, and makes the .deb with CPack. The last line printed is the .deb's path.
#   package.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh package
build=$(realpath -m "${1:-build-package}")

# Debian's flags for packages, hardening included (dpkg-buildflags).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
# A changed flag only reaches a folder configured before if its cache is made anew.
rm -f "$build/CMakeCache.txt"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" --parallel 2

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >cpack.log) || { cat "$build/cpack.log" >&2; exit 1; }
deb=("$build"/*.deb)
[ ${#deb[@]} -eq 1 ] && [ -f "${deb[0]}" ] || { echo "CPack made no single .deb" >&2; exit 1; }
echo "${deb[0]}"
