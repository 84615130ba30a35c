#!/usr/bin/env bash
# Installs what the build needs on Debian 12 when it is missing, then
# configures the build folder (BUILD_DIR, CMAKE_ARGS; EXTRA_PACKAGES adds to the
# list). Safe to repeat: it does nothing it need not.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libgtest-dev
          fonts-dejavu-core fonts-liberation2 poppler-utils xvfb xauth ${EXTRA_PACKAGES:-})
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      {
        echo "These packages are missing: ${missing[*]}"
        echo "There is no sudo to install them with. Install them as root (for example after su -),"
        echo "then run this command again:"
        echo "  apt-get update"
        echo "  apt-get install --no-install-recommends ${missing[*]}"
      } >&2
      exit 1
    fi
    sudo_cmd=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=${BUILD_DIR:-build}
# A folder configured before, by this script or by a project that embeds this
# one with any generator, is left as it is.
if [ ! -f "$build_dir/build.ninja" ] && [ ! -f "$build_dir/Makefile" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-}
fi
