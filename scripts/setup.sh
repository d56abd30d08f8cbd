#!/usr/bin/env bash
# Shared set-up of vastaria.sh and test.sh: installs the Debian packages the
# build needs when they are missing, then configures and builds into build/.
# Sourced, not run: it leaves VASTARIA_ROOT and VASTARIA_BUILD set.
set -euo pipefail

VASTARIA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VASTARIA_BUILD="$VASTARIA_ROOT/build"

vastaria_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev
  libegl-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libpng-dev libpixman-1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth xdotool x11-apps netpbm xclip
  qt6-image-formats-plugins
  desktop-file-utils man-db appstream lintian
  libnoise-dev
  imagemagick
)

vastaria_install_packages() {
  local missing=() p
  for p in "${vastaria_packages[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Vastaria needs these Debian packages; install them with:" >&2
    echo "sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

vastaria_build() {
  if [ ! -f "$VASTARIA_BUILD/build.ninja" ]; then
    cmake -S "$VASTARIA_ROOT" -B "$VASTARIA_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
  fi
  cmake --build "$VASTARIA_BUILD" >&2
}

vastaria_install_packages
vastaria_build
