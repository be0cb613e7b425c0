#!/usr/bin/env bash
# Builds the release preset and prints the benchmark table: each row is one of our hot paths beside its
# anchor, the same work done by a well-known implementation or a plain loop (RapidJSON with a kept pool,
# plain loops over plain structs, the same frame drawn quad by quad, an empty program linked to the same
# libraries, OpenSSL's Blowfish), measured in one process, interleaved, pinned to one core; the ratio is
# the median of the rounds with its spread. The machine's load average is printed under the table.
# BENCH_CPU picks the core (default: the last one); BENCH_CLOCK=cpu times process CPU time instead of the
# wall clock (start-up rows stay on the wall clock). Arguments are passed to every bench program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
programs=(ReplyParseBench TableImageBench NodeFrameBench BattleFrameBench HostStartBench CipherBench)
targets=(bench_empty_program)
for program in "${programs[@]}"; do targets+=("bench_${program}"); done
cmake --build --preset release -j "${BENCH_JOBS:-8}" --target "${targets[@]}" >/dev/null

cpu="${BENCH_CPU:-$(($(nproc) - 1))}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
for program in "${programs[@]}"; do
  echo "bench.sh: ${program} on cpu ${cpu}" >&2
  taskset -c "$cpu" "build/release/bench/bench_${program}" --benchmark_filter='^Row/' \
    --benchmark_format=json --benchmark_out="$out/${program}.json" --benchmark_out_format=json "$@" >/dev/null
done

python3 - "$out"/*.json <<'EOF'
import json, sys

rows = []
for path in sys.argv[1:]:
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            if "label" not in b:
                print("bench.sh: %s: %s" % (b["name"], b.get("error_message", "no result")), file=sys.stderr)
                continue
            measure, anchor, unit, kind = b["label"].split("|")
            rows.append((b["row"], measure, anchor, unit, kind, b))

def figure(seconds, unit, size):
    if unit == "GB/s":
        return "%.2f GB/s" % (size / seconds / 1e9)
    return "%.3g ms" % (seconds * 1e3)

print("| measure | ours | anchor | ratio (spread) | goal | met |")
print("|---|---|---|---|---|---|")
for _, measure, anchor, unit, kind, b in sorted(rows, key=lambda r: r[0]):
    ours, base, size = b["ours_s"], b["anchor_s"], b["bytes"]
    ratio = "%.2fx (%.2f-%.2f)" % (b["ratio"], b["ratio_min"], b["ratio_max"])
    goal = b["goal"]
    if kind == "ratio":
        text, met = "<= %gx" % goal, b["ratio"] <= goal
    elif kind == "ms":
        text, met = "<= %g ms" % goal, ours * 1e3 <= goal
    elif kind == "GB/s":
        text, met = ">= %g GB/s" % goal, size / ours / 1e9 >= goal
    else:
        text, met = "%g-%gx" % (b["goal_low"], goal), b["goal_low"] <= b["ratio"] <= goal
    print("| %s | %s | %s %s | %s | %s | %s |" % (measure, figure(ours, unit, size), anchor,
                                                  figure(base, unit, size), ratio, text,
                                                  "yes" if met else "no"))
EOF
echo
echo "clock: ${BENCH_CLOCK:-wall}; cpu ${cpu}; load average (1, 5, 15 min) at the start ${load_before}, at the end $(cut -d' ' -f1-3 /proc/loadavg)"
