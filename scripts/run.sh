#!/usr/bin/env bash
# Sets up what is missing, builds Corvalen and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir=${BUILD_DIR:-build}
cmake --build "$build_dir" --target corvalen
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display. To run Corvalen on a virtual one:"
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' $build_dir/app/corvalen"
  exit 1
fi
exec "$build_dir/app/corvalen"
