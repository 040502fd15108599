#!/usr/bin/env bash
# build.sh PRESET [cmake --build options...]: configures build/PRESET from CMakePresets.json on
# first use, then builds incrementally. Presets: release, dev (default), asan, fuzz (clang-14,
# the libFuzzer targets only).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}; shift || true
if ! cmake --list-presets=configure | grep -q "^  \"$preset\""; then
  echo "unknown preset $preset" >&2
  exit 2
fi
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" "$@"
