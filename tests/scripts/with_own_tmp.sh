#!/usr/bin/env bash
# Runs a command with a /tmp of its own: an empty file system in a mount
# namespace of its own, into which the folders named are bound back at their
# places (for a folder under /tmp, its topmost folder there), so that the
# command sees those and nothing else of the machine's /tmp. The program's
# one-copy lock lies in /tmp: a copy started so never meets a copy that the
# user runs meanwhile, nor one that another test starts.
#
#   with_own_tmp.sh FOLDER... -- COMMAND [ARGUMENT...]
#
# The command replaces this script (its process id is this one's) and runs
# as the caller's user. Root makes the namespace itself; another user makes
# it in a user namespace, and the command runs under the caller's own ids
# again. Ends with 77 when no such namespace can be made here.
set -euo pipefail
skip=77

if [ "${1:-}" != --inside ]; then
  if [ "$(id -u)" -eq 0 ]; then
    namespace=(unshare --mount --propagation private)
  else
    namespace=(unshare --user --map-root-user --mount --propagation private)
  fi
  "${namespace[@]}" true 2>/dev/null || { echo "no mount namespace can be made here" >&2; exit $skip; }
  exec "${namespace[@]}" bash "$0" --inside "$(id -u)" "$(id -g)" "$@"
fi

shift
uid=$1 gid=$2
shift 2
folders=()
while (($#)) && [ "$1" != -- ]; do
  folders+=("$1")
  shift
done
[ "${1:-}" = -- ] || { echo "usage: $0 FOLDER... -- COMMAND" >&2; exit 2; }
shift

# The topmost folders under /tmp of the folders named.
tops=()
for folder in ${folders[@]+"${folders[@]}"}; do
  folder=$(readlink -f "$folder")
  case $folder in
    /tmp/?*) top=${folder#/tmp/}; tops+=("${top%%/*}") ;;
  esac
done
# The machine's /tmp stays reachable through this descriptor once the new
# one covers it.
exec {machine_tmp}</tmp
mount -t tmpfs -o mode=1777 own-tmp /tmp
for top in ${tops[@]+"${tops[@]}"}; do
  [ -e "/tmp/$top" ] && continue
  mkdir "/tmp/$top"
  mount --no-canonicalize --rbind "/proc/self/fd/$machine_tmp/$top" "/tmp/$top"
done
exec {machine_tmp}<&-
# The command starts in the folder this was called from as this /tmp shows it.
cd -- "$PWD" 2>/dev/null || true

if [ "$uid" -eq 0 ]; then
  exec "$@"
fi
exec unshare --user --map-user="$uid" --map-group="$gid" -- "$@"
