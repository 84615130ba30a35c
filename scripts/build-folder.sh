# Sourced by run.sh and test.sh: the source tree, the build folder
# (BUILD_DIR, "build" by default; one given without a path lies in the source
# tree), and whether this user may build there.
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-build}
[[ "$build_dir" = /* ]] || build_dir="$source_dir/$build_dir"

# True when this user may write the build folder, or make it.
may_build() {
  [ -w "$build_dir" ] || { [ ! -e "$build_dir" ] && [ -w "$(dirname "$build_dir")" ]; }
}

# The command that builds a copy of one's own, with `script` of scripts/.
own_copy() {
  echo "  BUILD_DIR=\$HOME/corvalen-build $source_dir/scripts/$1"
}
