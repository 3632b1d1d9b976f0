#!/usr/bin/env bash
# Runs a test program as an ordinary user (nobody) when the tests run as root, who reads every
# file and folder: the cases about a list or folder without read permission, which skip
# themselves as root, then run too. The arguments choose them, as in
#   as-ordinary-user.sh <test program> --gtest_filter=*WithoutReadPermission*
# Run as any other user, those cases have run already, and this is skipped (exit 77).
#   as-ordinary-user.sh <test program> [its arguments]
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exit 77

# The build folder may be out of nobody's reach (under /root): a copy in a folder of its own.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
program="$work/$(basename "$1")"
cp "$1" "$program"
shift
cd "$work"
# No list folder of any user: the tests make their own lists.
setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env \
        env HOME=/nonexistent XDG_DATA_HOME=/nonexistent/data \
        XDG_DATA_DIRS=/nonexistent/data "$program" "$@"
