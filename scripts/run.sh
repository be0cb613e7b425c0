#!/usr/bin/env bash
# Set-up, release build, then brivel-host: the desktop stand-in booting the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset release
cmake --build --preset release -j "$jobs" --target brivel-host
exec build/release/host/brivel-host "$@"
