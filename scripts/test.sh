#!/usr/bin/env bash
# Sets up what is missing, builds Corvalen with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir=${BUILD_DIR:-build}
cmake --build "$build_dir"
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)" --timeout 300
