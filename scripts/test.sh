#!/usr/bin/env bash
# Sets up, builds and runs every test: a normal build, then the address/undefined-behaviour build,
# then a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
jobs=$(nproc)

if command -v clang-format >/dev/null; then
  files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || true)
  if [ -n "$files" ] && ! clang-format --dry-run --Werror $files; then
    echo "clang-format: style differs (run: clang-format -i on the files above)" >&2
    exit 1
  fi
fi

./scripts/build.sh dev
(cd build/dev && ctest --output-on-failure -j "$jobs" --timeout 300)

# Sanitizers: software renderer, since GL drivers report leaks of their own.
./scripts/build.sh asan
(cd build/asan && SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
   UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j "$jobs" --timeout 600)

# Fuzzing smoke: long runs are for people (scripts/fuzz.sh with more seconds).
./scripts/fuzz.sh 20

# The browser build, played to a won level 1 in headless Chromium, saves surviving a reload.
./scripts/web.sh --test
