#!/usr/bin/env bash
# Sets up what is missing, builds Corvalen in the source tree's build folder
# and starts it in the folder this command was called from: the program keeps
# its settings and working files (alenr.ini, aleno.ini, boltcirc.ini,
# geometry.ini, geometry.dat, Mill.dat) in its current directory.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-build}
# A build folder given without a path lies in the source tree.
[[ "$build_dir" = /* ]] || build_dir="$source_dir/$build_dir"
BUILD_DIR="$build_dir" "$source_dir/scripts/setup.sh"
cmake --build "$build_dir" --target corvalen
# In the build folder of a project that embeds this one, the program lies in
# this project's own part of it.
project_dir=$(sed -n 's/^Corvalen_BINARY_DIR:STATIC=//p' "$build_dir/CMakeCache.txt")
program="${project_dir:-$build_dir}/app/corvalen"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "There is no display. To run Corvalen on a virtual one:"
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' $program"
  exit 1
fi
exec "$program"
