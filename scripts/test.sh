#!/usr/bin/env bash
# Set-up, then two builds with all cores, each followed by the whole default test suite: the ci preset
# (Debug with AddressSanitizer and UBSan, warnings as errors), then the release preset (RelWithDebInfo,
# optimized as the game ships, with the benchmarks), whose faults the sanitizer build can hide.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
