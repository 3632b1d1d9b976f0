#!/usr/bin/env bash
# Builds Tessivo's Debian package (Debian 12, as root or with sudo) with CPack, from a tree
# configured as the "package" preset of CMakePresets.json says: g++, Debian's compiler flags for
# packages (dpkg-buildflags, hardening on), installed under /usr, no tests. The last line printed
# is the .deb's path.
#   package.sh [build folder]    configures build-package/ (or the folder given) afresh from the
#                                "package" preset, builds it and makes the .deb in it
#   package.sh --from <folder>   makes the .deb from a tree configured already from the "release"
#                                preset, such as the test command's build-release/: the same
#                                preset with its tests on, so the same program and package; what
#                                is out of date is built first
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh package

# The cache's value of a variable of the tree $1.
cached() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

if [ "${1:-}" = --from ]; then
  [ $# -eq 2 ] || { echo "usage: package.sh --from <build folder>" >&2; exit 2; }
  build=$(realpath -m "$2")
  [ -f "$build/CMakeCache.txt" ] || { echo "$build is not a configured build folder" >&2; exit 1; }
  # Configured as the release preset configures: anything else would make another package.
  if [ "$(cached "$build" TESSIVO_DEBIAN_FLAGS)" != ON ] ||
    [ "$(cached "$build" CMAKE_INSTALL_PREFIX)" != /usr ] ||
    [ "$(cached "$build" CMAKE_BUILD_TYPE)" != None ] ||
    [ "$(cached "$build" TESSIVO_SANITIZE)" = ON ]; then
    echo "$build is not configured as the release preset configures (cmake --preset release)" >&2
    exit 1
  fi
else
  build=$(realpath -m "${1:-build-package}")
  # Made anew: nothing of an earlier configure of the folder stays.
  rm -f "$build/CMakeCache.txt"
  cmake --preset package -B "$build" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >cpack.log) || { cat "$build/cpack.log" >&2; exit 1; }
deb=("$build"/*.deb)
[ ${#deb[@]} -eq 1 ] && [ -f "${deb[0]}" ] || { echo "CPack made no single .deb" >&2; exit 1; }
echo "${deb[0]}"
