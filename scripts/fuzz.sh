#!/usr/bin/env bash
# Runs the fuzz targets of tests/fuzz under libFuzzer.
#
#   scripts/fuzz.sh TARGET SECONDS   one target for that long
#   scripts/fuzz.sh TARGET           one target for 20 seconds
#   scripts/fuzz.sh SECONDS          every target for that long each
#   scripts/fuzz.sh                  every target for 20 seconds each
#
# Installs clang when it is missing and builds the targets it runs in
# build-fuzz (FUZZ_BUILD_DIR; one given without a path lies in the source
# tree). The inputs a run learns are kept in <build>/fuzz-corpus/<target>/,
# what it finds (crash-*, timeout-*, oom-*) in <build>/fuzz-findings/<target>/;
# a target that finds anything fails the run. A user who may not write the
# build folder (another user built it) is told how to build a copy of their
# own.
set -euo pipefail
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
source "$(dirname "$0")/build-folder.sh"
cd "$source_dir"

seconds=20
targets=()
if [ $# -ge 2 ]; then
  targets=("$1")
  seconds=$2
elif [ $# -eq 1 ]; then
  if [[ $1 =~ ^[0-9]+$ ]]; then seconds=$1; else targets=("$1"); fi
fi
# One target named is the only one built; otherwise all are.
build_target=corvalen_fuzz
if ((${#targets[@]} == 0)); then
  for d in tests/fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
else
  build_target=fuzz_${targets[0]}
fi
for t in "${targets[@]}"; do
  [ -d "tests/fuzz/corpus/$t" ] || { echo "No fuzz target named $t (tests/fuzz/corpus/$t/ is missing)" >&2; exit 2; }
done

if ! may_build; then
  {
    echo "You may not write $build_dir, where the fuzz targets are built and run. Build a copy of your own:"
    own_copy fuzz.sh FUZZ_BUILD_DIR corvalen-fuzz
  } >&2
  exit 1
fi
launcher=
command -v ccache >/dev/null && launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
EXTRA_PACKAGES="clang libclang-rt-dev" BUILD_DIR=$build_dir \
  CMAKE_ARGS="-DCMAKE_CXX_COMPILER=clang++ -DCORVALEN_FUZZ=ON $launcher" scripts/setup.sh
cmake --build "$build_dir" -j"${FUZZ_BUILD_JOBS:-$(nproc)}" --target "$build_target"

failed=()
for t in "${targets[@]}"; do
  corpus="$build_dir/fuzz-corpus/$t"
  findings="$build_dir/fuzz-findings/$t"
  mkdir -p "$corpus" "$findings"
  echo "== $t: $seconds s"
  if ! "$build_dir/fuzz/$t" "$corpus" "tests/fuzz/corpus/$t" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 2>"$build_dir/fuzz-$t.log"; then
    failed+=("$t")
    tail -n 40 "$build_dir/fuzz-$t.log" >&2
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$build_dir/fuzz-$t.log" || true
done
if ((${#failed[@]})); then
  echo "Findings in: ${failed[*]} (see $build_dir/fuzz-findings/)" >&2
  exit 1
fi
