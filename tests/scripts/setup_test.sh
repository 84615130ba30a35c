#!/usr/bin/env bash
# scripts/setup.sh run by a user who is not root, on a machine without sudo,
# with a package missing: it names the missing packages and the lines that
# install them as root (the package lists brought up to date first), and
# ends with an error of its own, not the shell's.
# Run as root, the test runs it as the user nobody.
# Argument: the source tree.
set -euo pipefail
source "$(dirname "$0")/another_user.sh"
source_dir=$(cd "$1" && pwd)
missing=corvalen-test-no-such-package
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# The script in a tree of its own, which any user may read: past the
# packages it would set up the build folder of the tree it lies in.
mkdir -p "$work/tree/scripts"
cp "$source_dir/scripts/setup.sh" "$work/tree/scripts/"
chmod -R a+rX "$work/tree"

# A PATH with the folders of this one, each folder that has sudo in it in
# the form of a folder with links to all its commands but that one.
shopt -s nullglob
IFS=: read -ra path_dirs <<<"$PATH"
path=
for dir in "${path_dirs[@]}"; do
  if [ -e "$dir/sudo" ]; then
    shadow=$(mktemp -d "$work/bin.XXXXXX")
    commands=()
    for command in "$dir"/*; do [ "${command##*/}" = sudo ] || commands+=("$command"); done
    ln -s "${commands[@]}" "$shadow/"
    chmod 755 "$shadow"
    dir=$shadow
  fi
  path=${path:+$path:}$dir
done

as_user=()
[ "$(id -u)" -ne 0 ] || as_user=("${as_nobody[@]}")
rc=0
(cd "$work" && PATH="$path" EXTRA_PACKAGES=$missing \
   ${as_user[@]+"${as_user[@]}"} "$work/tree/scripts/setup.sh" >"$work/out" 2>"$work/err") || rc=$?
echo "exit code $rc; its output:"
cat "$work/out" "$work/err"

failed=0
fail() { echo "FAILED: $*"; failed=1; }
((rc != 0)) || fail "it ended without an error"
! grep -Eq "command not found|setup\.sh: line [0-9]+:" "$work/err" || fail "the shell reported an error"
grep -q "$missing" "$work/out" "$work/err" || fail "the missing package is not named"
grep -Eq "^ *apt-get install( [^ ]+)* $missing( |$)" "$work/out" "$work/err" ||
  fail "no apt-get install line names the missing package"
# On a machine set up from scratch apt knows no packages yet.
commands=$(grep -Eh "^ *apt-get " "$work/out" "$work/err" | sed 's/^ *apt-get \([a-z-]*\).*/\1/' | paste -sd' ')
[ "$commands" = "update install" ] || fail "the lines run apt-get $commands, not apt-get update, then install"
exit $failed
