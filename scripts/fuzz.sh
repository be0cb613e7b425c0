#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer and UBSan with undefined behaviour fatal),
# then runs every fuzz target (or only the targets named after the seconds) for the given seconds each
# (default 60), starting from its seeds in fuzz/corpus/<Target>/, FUZZ_JOBS targets at once (default 1).
# Runs from any folder. Fails when any target reports a finding (crash, undefined behaviour, leak,
# an input slower than the per-input limit, memory past the limit); findings are kept in
# build/fuzz/findings/, each target's log and grown corpus in build/fuzz/fuzz-run/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [seconds per target [Target...]]" >&2
  exit 2
fi
shift $(( $# > 0 ? 1 : 0 ))
for name in "$@"; do
  if [ ! -f "fuzz/$name.cpp" ]; then
    echo "fuzz.sh: no fuzz target \"$name\" (the targets are the fuzz/*.cpp names)" >&2
    exit 2
  fi
done
fuzz_jobs=${FUZZ_JOBS:-1}
if ! [[ "$fuzz_jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: FUZZ_JOBS must be a whole number of targets to run at once, not \"$fuzz_jobs\"" >&2
  exit 2
fi
# One input taking longer than this is a finding (a hang), not a slow run.
per_input_seconds=10
# AddressSanitizer records where each block was allocated and freed, 8 calls deep here (30 by default):
# unwinding and storing that on every allocation cost a tenth of the notice target's run. A report still
# shows the faulting access in full and the last 8 calls of the allocation and free; a caller's
# ASAN_OPTIONS come after, so they win.
export ASAN_OPTIONS="malloc_context_size=8${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

bash scripts/setup.sh
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"

bin=build/fuzz/fuzz
run=build/fuzz/fuzz-run
findings=build/fuzz/findings
mkdir -p "$run" "$findings"

targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("$bin/fuzz_$name"); done
else
  targets=("$bin"/fuzz_*)
fi
# One target: its log and grown corpus under $run, its verdict (clean or failed) in $run/<Target>.result.
fuzz_one() {
  local target=$1 name seeds corpus log dirs
  name=${target##*/fuzz_}
  seeds=fuzz/corpus/$name
  corpus=$run/$name
  log=$run/$name.log
  mkdir -p "$corpus"
  dirs=("$corpus")
  if [ -d "$seeds" ]; then dirs+=("$seeds"); else echo "fuzz.sh: $name has no seeds in $seeds" >&2; fi
  echo "fuzz.sh: $name for ${seconds} s"
  # New inputs go to the first directory only: the checked-in seeds stay as they are.
  "$target" -max_total_time="$seconds" -timeout="$per_input_seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "${dirs[@]}" >"$log" 2>&1 &
  echo $! >"$run/$name.pid"
  if wait $!; then
    echo "fuzz.sh: $name clean, $(grep -o 'number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$') runs"
    echo clean >"$run/$name.result"
  else
    echo "fuzz.sh: $name FAILED (log: $log)" >&2
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -20 >&2 || tail -20 "$log" >&2
    echo failed >"$run/$name.result"
  fi
  rm -f "$run/$name.pid"
}

# Targets run FUZZ_JOBS at a time (default one after the other); each still gets its full seconds.
# Stopping the script stops the fuzzers it started.
trap 'cat "$run"/*.pid 2>/dev/null | xargs -r kill 2>/dev/null; exit 130' INT TERM
names=()
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  names+=("$name")
  rm -f "$run/$name.result"
  while [ "$(jobs -rp | wc -l)" -ge "$fuzz_jobs" ]; do wait -n || true; done
  fuzz_one "$target" &
done
wait

failed=()
for name in "${names[@]}"; do
  [ "$(cat "$run/$name.result" 2>/dev/null)" = clean ] || failed+=("$name")
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz.sh: every target ran clean"
