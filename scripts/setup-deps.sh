#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6sql6-sqlite libqt6svg6 libgl-dev
  qt6-qpa-plugins
  qt6-charts-dev libqt6opengl6-dev libboost-dev
  sqlite3 libsqlite3-dev poppler-utils
  fonts-liberation fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth
  desktop-file-utils appstream dpkg-dev file groff-base clang-format
  # the package's own check: lintian over the .deb
  lintian
  # the screen-reader test and the screenshots: AT-SPI, a window manager, import
  python3-pyatspi at-spi2-core dbus-daemon dbus-x11 openbox imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
