#!/usr/bin/env bash
# build.sh PRESET [targets...]; presets: release, dev, asan. Incremental.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}; shift || true
case "$preset" in
  release) type=Release; extra=() ;;
  dev)     type=RelWithDebInfo; extra=() ;;
  asan)    type=Debug; extra=(-DLAWN_SANITIZE=ON) ;;
  *) echo "unknown preset $preset" >&2; exit 2 ;;
esac
dir=build/$preset
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=$type "${extra[@]}" >/dev/null
fi
cmake --build "$dir" "$@"
