# Sourced by run.sh, test.sh and fuzz.sh: the source tree, the build folder
# (BUILD_DIR, "build" by default; one given without a path lies in the source
# tree), and whether this user may build there.
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-build}
[[ "$build_dir" = /* ]] || build_dir="$source_dir/$build_dir"

# True when this user may write the build folder, or make it.
may_build() {
  [ -w "$build_dir" ] || { [ ! -e "$build_dir" ] && [ -w "$(dirname "$build_dir")" ]; }
}

# The command that builds a copy of one's own with `script` of scripts/, in
# `folder` of the home folder named by `variable` (BUILD_DIR and
# corvalen-build unless given).
#   own_copy SCRIPT [VARIABLE FOLDER]
own_copy() {
  echo "  ${2:-BUILD_DIR}=\$HOME/${3:-corvalen-build} $source_dir/scripts/$1"
}
