#!/usr/bin/env bash
# Set-up, build of the ci preset (Debug with sanitizers) with all cores, then the whole default test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
