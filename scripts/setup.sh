#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

# Installs what the build, the programs and the tests need (Debian 12), then
# configures and builds: everything, or only the targets given (./run gives
# the two programs). Safe to run again: installs nothing that is there and
# rebuilds only what changed.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRAW_BUILD_DIR:-$repo/build}"

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  qt6-base-dev qt6-multimedia-dev libgl-dev libfontconfig-dev qt6-translations-l10n
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
  fonts-noto-core fonts-hosny-amiri fonts-liberation2 fonts-dejavu-core
  xvfb xauth openbox xdotool xclip imagemagick x11-utils x11-xkb-utils x11-xserver-utils
  pulseaudio pulseaudio-utils sox
  dbus at-spi2-core python3-pyatspi
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  xdg-utils desktop-file-utils mousepad libglib2.0-bin
  libxcb1-dev pkg-config libpulse-dev libssl-dev libicu-dev
  xxd bc
  libreoffice-calc-nogui
  dpkg-dev debhelper lintian appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAW_WERROR=ON ${DRAW_CMAKE_ARGS:-}
fi
if [ $# -gt 0 ]; then
  cmake --build "$build" -j"$(nproc)" --target "$@"
else
  cmake --build "$build" -j"$(nproc)"
fi
