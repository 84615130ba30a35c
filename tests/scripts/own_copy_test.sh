#!/usr/bin/env bash
# A script that builds in a folder of the tree, run by a user who did not
# build the tree and may not write that folder (nobody; only root can be
# another user, others skip): it says how to build a copy of one's own and
# ends without building or installing anything. The run command, where the
# folder holds no program, names the user to ask for a build.
# Arguments: the source tree, the script of scripts/, the variable that
# names its build folder, and that folder.
set -euo pipefail
source "$(dirname "$0")/another_user.sh"
source_dir=$(cd "$1" && pwd)
script=$2 variable=$3 folder=$4
# Where the script would make the folder when it is not there yet.
made_in=$folder
[ -e "$made_in" ] || made_in=$(dirname "$folder")
need_another_user_of "$source_dir/scripts/$script" "$made_in"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

rc=0
(cd "$work" && env "$variable=$folder" "${as_nobody[@]}" "$source_dir/scripts/$script" </dev/null >"$work/out" 2>&1) ||
  rc=$?
echo "exit code $rc; its output:"
cat "$work/out"

failed=0
fail() { echo "FAILED: $*"; failed=1; }
((rc != 0)) || fail "it ended without an error"
! grep -Eq "Permission denied|ninja: error|CMake Error|Installing|apt-get" "$work/out" ||
  fail "the build, or an install, was tried"
grep -qF "$folder" "$work/out" || fail "the build folder is not named"
grep -Eq "^ *$variable=[^ ]+ [^ ]*scripts/$script$" "$work/out" || fail "no command builds a copy of one's own"
# The run command, which may use a build that is up to date, names whom to
# ask for one: the owner of the folder, or of the one it would be made in.
if [ "$script" = run.sh ]; then
  owner=$(stat -c %U "$made_in")
  grep -qF "Ask $owner to run scripts/run.sh" "$work/out" || fail "the owner, $owner, is not named"
fi
exit $failed
