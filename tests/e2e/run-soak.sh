#!/usr/bin/env bash
# The soak: the real program under a long run of random input (soak.py), in the end-to-end
# harness of run-scenario.sh:
#   run-soak.sh <tessivo binary> <artifact folder>
# The mail link opens a stand-in for xdg-open (stand-ins/xdg-open), never a real mail program.
# E2E_SOAK_SEED=<n> replays the run of seed n; E2E_SOAK_INPUTS=<n> sets the number of inputs.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[ $# -eq 2 ] || { echo "usage: run-soak.sh <tessivo binary> <artifact folder>" >&2; exit 1; }
export PATH="$here/stand-ins:$PATH"
export E2E_TIME_LIMIT=240
exec bash "$here/run-scenario.sh" "$1" soak "$2"
