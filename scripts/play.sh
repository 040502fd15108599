#!/usr/bin/env bash
# Sets up, builds the release game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh release --target lawn-defence
exec ./build/release/lawn-defence "$@"
