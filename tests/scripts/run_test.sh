#!/usr/bin/env bash
# scripts/run.sh called from an empty folder builds in the source tree's build
# folder and starts the program in the folder it was called from, where the
# program then keeps its files; nothing lands in the source tree.
# With "another-user" it does so as a user who did not build the tree and
# may not write it (nobody; only root can be another user, others skip).
# The program starts with a /tmp of its own, where its one-copy lock lies: a
# copy that the user runs meanwhile, or another run of this test, is not met.
# Where no such /tmp can be made, the test is skipped. What the test starts
# has a folder of temporary files (TMPDIR) of its own, in the test's folder,
# which must gain nothing: the folder of temporary files that the test runs
# with gains nothing either.
# Arguments: the source tree, the build folder (of the project that embeds
# this one, when one does), the program that the build makes, and the mode.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/another_user.sh"
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
program=$(readlink -f "$3")
mode=${4:-}
as_user=()
if [ "$mode" = another-user ]; then
  need_another_user_of "$program" "$build_dir"
  as_user=("${as_nobody[@]}")
fi
own_tmp="$here/with_own_tmp.sh"
rc=0
"$own_tmp" -- true || rc=$?
((rc != skip)) || { echo "skipped: no /tmp of its own can be made for the program here"; exit $skip; }
((rc == 0)) || exit "$rc"
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# The program's runtime folder is its user's alone, as Qt takes one (where it
# is not, Qt makes runtime-<user> in the folder of temporary files instead).
mkdir "$work/here" "$work/runtime" "$work/temp"
chmod 700 "$work/runtime"
if ((${#as_user[@]})); then
  chmod 755 "$work"
  chown 65534:65534 "$work/here" "$work/runtime" "$work/temp"
fi
files=(alenr.ini aleno.ini boltcirc.ini geometry.ini geometry.dat Mill.dat)
before=$(cd "$source_dir" && ls -1 "${files[@]}" 2>/dev/null || true)

cd "$work/here"
BUILD_DIR="$build_dir" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/temp" \
  "$own_tmp" "$source_dir" "$build_dir" "$work" -- \
  ${as_user[@]+"${as_user[@]}"} "$source_dir/scripts/run.sh" >"$work/out" 2>&1 &
pid=$!

# The script ends by replacing itself with the program.
for _ in $(seq 1 600); do
  exe=$(readlink "/proc/$pid/exe" 2>/dev/null || true)
  [[ "$exe" == "$program" ]] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "scripts/run.sh ended without starting the program:"; cat "$work/out"; exit 1
  fi
  sleep 0.2
done
[[ "$exe" == "$program" ]] || { echo "the program did not start: $exe"; cat "$work/out"; exit 1; }
# It is up, and not a second copy that ends at once, when it holds its
# one-copy lock, which names it.
for _ in $(seq 1 300); do
  holder=$(cat "/proc/$pid/root/tmp/corvalen-"*/corvalen.lock 2>/dev/null || true)
  [[ "$holder" == "$pid" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[[ "$holder" == "$pid" ]] || { echo "the program does not hold its one-copy lock:"; cat "$work/out"; exit 1; }

cwd=$(readlink "/proc/$pid/cwd")
[[ "$cwd" == "$work/here" ]] || { echo "the program runs in $cwd, not in the caller's folder"; exit 1; }
after=$(cd "$source_dir" && ls -1 "${files[@]}" 2>/dev/null || true)
[[ "$before" == "$after" ]] || { echo "files appeared in the source tree: $after"; exit 1; }
# Ended, it has left nothing in its folder of temporary files.
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
left=$(ls -A "$work/temp")
[[ -z "$left" ]] || { echo "left in the folder of temporary files:" $left; cat "$work/out"; exit 1; }
echo "the program runs in the caller's folder"
