#!/usr/bin/env bash
# Sets up what is missing, builds Corvalen in the source tree's build folder
# and starts it in the folder this command was called from: the program keeps
# its settings and working files (alenr.ini, aleno.ini, boltcirc.ini,
# geometry.ini, geometry.dat, Mill.dat) in its current directory. A user who
# may not write the build folder (another user built it) gets the program
# as it stands when it is up to date, and otherwise is told what to do.
set -euo pipefail
source "$(dirname "$0")/build-folder.sh"
# In the build folder of a project that embeds this one, the program lies in
# this project's own part of it.
program_of() {
  local project_dir
  project_dir=$(sed -n 's/^Corvalen_BINARY_DIR:STATIC=//p' "$build_dir/CMakeCache.txt" 2>/dev/null || true)
  echo "${project_dir:-$build_dir}/app/corvalen"
}

# True when the program is newer than every file it is built from. (A build
# by this script marks the program as new, also when the build found nothing
# to do.)
up_to_date() {
  local program=$1
  [ -x "$program" ] || return 1
  local newer
  newer=$(find "$source_dir/CMakeLists.txt" "$source_dir/app" "$source_dir/program" "$source_dir/shell" \
               "$source_dir/calculators" "$source_dir/geometry" -newer "$program" \
               \( -name '*.cpp' -o -name '*.h' -o -name 'CMakeLists.txt' -o -name '*.cmake' \) \
               -print -quit 2>/dev/null || true)
  [ -z "$newer" ]
}

if may_build; then
  BUILD_DIR="$build_dir" "$source_dir/scripts/setup.sh"
  cmake --build "$build_dir" --target corvalen
  program=$(program_of)
  touch -c "$program"
else
  # Another user's build (the one who set the program up on this machine):
  # it is started as it stands when it is up to date; it can't be built here.
  program=$(program_of)
  if ! up_to_date "$program"; then
    # The build folder's owner, or where it was never made, the owner of the
    # folder it would be made in.
    made_in=$build_dir
    while [ ! -e "$made_in" ] && [ "$made_in" != / ]; do made_in=$(dirname "$made_in"); done
    owner=$(stat -c %U "$made_in" 2>/dev/null || echo "its owner")
    [ "$owner" != UNKNOWN ] || owner="the user number $(stat -c %u "$made_in")"
    echo "Corvalen in $build_dir is not built, or is older than its source, and you may not write that folder."
    echo "Ask $owner to run scripts/run.sh once, or build a copy of your own:"
    own_copy run.sh
    exit 1
  fi
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Corvalen needs a display, and there is none here (DISPLAY is not set)."
  echo "Run this command in a desktop session, or over ssh -X from a computer that has one."
  echo "Only to check that the program starts on a machine without a screen, run it on an"
  echo "invisible virtual display:"
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' $program"
  exit 1
fi
exec "$program"
