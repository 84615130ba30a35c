#!/usr/bin/env bash
# Sets up what is missing, builds Corvalen with its tests and runs every test,
# as many at once as the machine has processors, or CTEST_PARALLEL_LEVEL.
# A user who may not write the build folder (another user built it) is told
# how to build a copy of their own.
set -euo pipefail
source "$(dirname "$0")/build-folder.sh"
if ! may_build; then
  {
    echo "You may not write $build_dir, where the tests are built and run. Build a copy of your own:"
    own_copy test.sh
  } >&2
  exit 1
fi
cd "$source_dir"
# The tests also move the pointer (xdotool) and mount a FUSE file system
# (bindfs).
BUILD_DIR="$build_dir" EXTRA_PACKAGES="xdotool bindfs ${EXTRA_PACKAGES:-}" scripts/setup.sh
cmake --build "$build_dir"
cd "$build_dir"
ctest --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 300
