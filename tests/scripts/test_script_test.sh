#!/usr/bin/env bash
# scripts/test.sh run by a user who did not build the tree and may not write
# its build folder (nobody; only root can be another user, others skip): it
# says how to build a copy of one's own and ends without touching the build.
# Arguments: the source tree and its build folder.
set -euo pipefail
source "$(dirname "$0")/another_user.sh"
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
need_another_user_of "$source_dir/scripts/test.sh" "$build_dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

rc=0
(cd "$work" && BUILD_DIR="$build_dir" "${as_nobody[@]}" "$source_dir/scripts/test.sh" >"$work/out" 2>&1) || rc=$?
echo "exit code $rc; its output:"
cat "$work/out"

failed=0
fail() { echo "FAILED: $*"; failed=1; }
((rc != 0)) || fail "it ended without an error"
! grep -Eq "Permission denied|ninja: error|CMake Error" "$work/out" || fail "the build was tried"
grep -qF "$build_dir" "$work/out" || fail "the build folder is not named"
grep -Eq "^ *BUILD_DIR=[^ ]+ [^ ]*scripts/test\.sh$" "$work/out" || fail "no command builds a copy of one's own"
exit $failed
