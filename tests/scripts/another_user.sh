# Sourced by the tests of the scripts. Root acts as a user who did not build
# the tree, the user nobody: "${as_nobody[@]}" COMMAND.
skip=77
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups --)

# Ends the test as skipped unless this is root and the user nobody may run
# `file` but may not write the build folder `folder`.
need_another_user_of() {
  local file=$1 folder=$2
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: only root can act as another user"; exit $skip
  fi
  if ! "${as_nobody[@]}" test -x "$file"; then
    echo "skipped: the user nobody can't reach $file"; exit $skip
  fi
  if "${as_nobody[@]}" test -w "$folder"; then
    echo "skipped: the user nobody may write $folder"; exit $skip
  fi
}
