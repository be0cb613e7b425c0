#!/usr/bin/env bash
# Set-up, release build (with the built-in content), then brivel-host: the desktop stand-in booting the
# game against the local game server started in-process. Arguments go to brivel-host (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset release
cmake --build --preset release -j "$jobs" --target brivel-host
if [ $# -eq 0 ]; then
  # The built-in demo: boot, then server actions end to end through the game's request scenes.
  set -- --demo-scenes --jvm --script host/scripts/request-demo.txt
fi
exec build/release/host/brivel-host --devserver "$@"
