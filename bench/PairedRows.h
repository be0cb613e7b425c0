// Rows of the benchmark table (scripts/bench.sh): one of our paths and its anchor, a well-known
// implementation of the same work, measured in one process and interleaved round by round, so that a
// busy machine slows both alike. A row reports the median of the per-round ratios (ours / anchor) with
// their spread, and each side's median time per call, as counters of one "Row/..." benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

// What the table prints for a row. `unit` is "ms" (time per call) or "GB/s" (`bytes` per call over the
// time). The goal is checked by the script: kind "ratio" (ratio at most `goal`), "ms" (our time at most
// `goal`), "GB/s" (our throughput at least `goal`) or "band" (ratio within [goalLow, goal]).
struct RowSpec {
    int order;
    const char* measure;
    const char* anchor;
    const char* unit;
    double bytes;
    const char* goalKind;
    double goal;
    double goalLow = 0.0;
};

// Rounds per row: an odd count, so the median is one round's figure.
constexpr int kRounds = 9;
// Each side runs for at least this long per round, so a round is not one timer tick or one stray
// interruption.
constexpr double kMinBatchSeconds = 0.02;
// Upper bound on calls per batch, for paths far below a microsecond.
constexpr int kMaxCallsPerBatch = 1 << 20;

// Seconds that one call of `fn` takes on the wall clock, whatever else the machine runs.
template <class Fn>
double WallTimeIt(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Whether rows time the process's CPU time (all its threads) instead of the wall clock: BENCH_CLOCK=cpu,
// for a machine so loaded that the pinned core is shared and wall times count other tenants' turns.
inline bool UseCpuClock() {
    static const bool cpu = [] {
        const char* clock = std::getenv("BENCH_CLOCK");
        return clock && std::string(clock) == "cpu";
    }();
    return cpu;
}

inline double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds that one call of `fn` takes: wall clock, or CPU time under BENCH_CLOCK=cpu. Work done in
// other processes is not CPU time of this one: rows that time a child process use WallTimeIt.
template <class Fn>
double TimeIt(Fn&& fn) {
    if (!UseCpuClock()) return WallTimeIt(fn);
    const double start = ProcessCpuSeconds();
    fn();
    return ProcessCpuSeconds() - start;
}

namespace detail {

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Sum of the seconds `calls` calls of `side` report.
template <class Side>
double Batch(Side& side, int calls) {
    double total = 0.0;
    for (int i = 0; i < calls; ++i) total += side();
    return total;
}

inline int CallsFor(double secondsPerCall) {
    if (secondsPerCall <= 0.0) return kMaxCallsPerBatch;
    const double calls = kMinBatchSeconds / secondsPerCall;
    return static_cast<int>(std::clamp(calls + 1.0, 1.0, static_cast<double>(kMaxCallsPerBatch)));
}

}  // namespace detail

// Runs the row. `ours` and `anchor` each do one call and return the seconds of its timed part (most
// wrap their work in TimeIt; a side that must restore its input first times only the work).
template <class Ours, class Anchor>
void RunRow(benchmark::State& state, const RowSpec& spec, Ours ours, Anchor anchor) {
    for (auto _ : state) {
        // Warm-up call of each, which also sizes the batches.
        const int oursCalls = detail::CallsFor(ours());
        const int anchorCalls = detail::CallsFor(anchor());
        std::vector<double> ratios, oursTimes, anchorTimes;
        for (int round = 0; round < kRounds; ++round) {
            double o = 0.0;
            double a = 0.0;
            // Alternate which side goes first, so neither always runs on a warmer cache.
            if (round % 2 == 0) {
                o = detail::Batch(ours, oursCalls) / oursCalls;
                a = detail::Batch(anchor, anchorCalls) / anchorCalls;
            } else {
                a = detail::Batch(anchor, anchorCalls) / anchorCalls;
                o = detail::Batch(ours, oursCalls) / oursCalls;
            }
            oursTimes.push_back(o);
            anchorTimes.push_back(a);
            ratios.push_back(a > 0.0 ? o / a : 0.0);
        }
        state.counters["row"] = spec.order;
        state.counters["ours_s"] = detail::Median(oursTimes);
        state.counters["anchor_s"] = detail::Median(anchorTimes);
        state.counters["ratio"] = detail::Median(ratios);
        state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
        state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
        state.counters["bytes"] = spec.bytes;
        state.counters["goal"] = spec.goal;
        state.counters["goal_low"] = spec.goalLow;
        state.SetLabel(std::string(spec.measure) + "|" + spec.anchor + "|" + spec.unit + "|" + spec.goalKind);
    }
}

}  // namespace bench

// Registers a row: one run of the whole interleaved measurement.
#define BENCH_ROW(fn) BENCHMARK(fn)->Name("Row/" #fn)->Iterations(1)->Unit(benchmark::kMillisecond)
