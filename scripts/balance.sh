#!/usr/bin/env bash
# balance.sh [options for tools/balance/balance.py]: the built-in player plays every level at
# difficulties 1-5 over several seeds; the table, CSV and chart go to docs/balance.*.
# Uses the release build (built here when missing) unless --binary is given; at most 6 battles
# run at once by default, so other builds on the machine keep their cores.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=build/release/lawn-defence
for arg in "$@"; do [ "$arg" = --binary ] && binary=""; done
if [ -n "$binary" ]; then
  [ -x "$binary" ] || ./scripts/build.sh release >/dev/null
  set -- --binary "$binary" "$@"
fi
exec python3 tools/balance/balance.py --command "scripts/balance.sh $*" "$@"
