#!/usr/bin/env bash
# Set-up, release build (with the built-in content, resource set and the dev server), then brivel-host:
# the desktop stand-in booting the game against the local game and resource server started in-process.
# Arguments go to brivel-host (see --help); the game's default road plays unless they name a --script or
# a --scene, writing one screenshot per screen into ./brivel-screenshots. Relative paths in them are the
# caller's: the host runs in the folder this was started from. A relative --script not found there is
# taken from the repository (host/scripts/...), so the examples of the README work from any folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
host="$root/build/release/host/brivel-host"

# The script path as given, or the repository's file of that relative path when the caller has none.
script_path() {
  if [[ "$1" != /* && ! -e "$1" && -e "$root/$1" ]]; then
    printf '%s\n' "$root/$1"
  else
    printf '%s\n' "$1"
  fi
}

demo=1
args=()
script_next=0
for arg in "$@"; do
  if [ "$script_next" -eq 1 ]; then
    arg="$(script_path "$arg")"
    script_next=0
  fi
  case "$arg" in
    --help | -h)
      # Nothing to build for the options' text once the host exists.
      if [ -x "$host" ]; then exec "$host" --help; fi
      ;;
    --script)
      demo=0
      script_next=1
      ;;
    --script=*)
      demo=0
      arg="--script=$(script_path "${arg#--script=}")"
      ;;
    --scene | --scene=*) demo=0 ;;
  esac
  args+=("$arg")
done
set -- ${args[@]+"${args[@]}"}

(
  cd "$root"
  bash scripts/setup.sh
  cmake --preset release
  cmake --build --preset release -j "$(nproc)" --target brivel-host devserver
)

if [ "$demo" -eq 1 ]; then
  # The game's road from a new device (the stand-ins' device id, which the dev server does not know):
  # start-up, boot logo, title, the terms and the server start-up; the first run (the starter choice
  # and its confirmation, the tutorial gacha, the tutorial battle and its result, the crew name); the
  # download of the built-in resource set; home with the first day's login bonus and the notices; the
  # character tab, the deck editor and a card's detail; a gacha draw, a card power-up and a gem pack
  # bought; the quest "qu00012" with a helper, its battle and result; a duel; a friend search.
  shots="$PWD/brivel-screenshots"
  mkdir -p "$shots"
  # The tests' lrand48 seed, and the clock from 2026-12-30 12:00 in Tokyo (the duel tests' moment), so
  # that every run plays the same.
  set -- --jvm --seed 20140711 --now 1798599600 \
    --script "$root/host/scripts/game-road.txt" --screenshot-dir "$shots" "$@"
fi
exec "$host" --devserver "$@"
