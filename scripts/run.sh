#!/usr/bin/env bash
# Set-up, release build (with the built-in content, resource set and the dev server), then brivel-host:
# the desktop stand-in booting the game against the local game and resource server started in-process.
# Arguments go to brivel-host (see --help); the game's default road plays unless they name a --script or
# a --scene, writing one screenshot per screen into ./brivel-screenshots. Relative paths in them are the
# caller's: the host runs in the folder this was started from.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
host="$root/build/release/host/brivel-host"

demo=1
for arg in "$@"; do
  case "$arg" in
    --help | -h)
      # Nothing to build for the options' text once the host exists.
      if [ -x "$host" ]; then exec "$host" --help; fi
      ;;
    --script | --script=* | --scene | --scene=*) demo=0 ;;
  esac
done

(
  cd "$root"
  bash scripts/setup.sh
  cmake --preset release
  cmake --build --preset release -j "$(nproc)" --target brivel-host devserver
)

if [ "$demo" -eq 1 ]; then
  # The game's road from a new device: start-up, boot logo, title, server start-up, the download of the
  # built-in resource set, home.
  shots="$PWD/brivel-screenshots"
  mkdir -p "$shots"
  set -- --jvm --script "$root/host/scripts/game-road.txt" --screenshot-dir "$shots" "$@"
fi
exec "$host" --devserver "$@"
