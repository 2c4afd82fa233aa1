#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  # Qt: qt6-base-dev brings Core, Gui, Widgets, PrintSupport, Sql, Concurrent, Network and Test (each
  # library and its CMake package); Multimedia, Svg and Charts have packages of their own. The
  # SQLite driver, the offscreen and X11 platform plugins and the OpenGL headers Qt's Gui needs
  # are loaded or found at build or run time and are named here too.
  qt6-base-dev libqt6printsupport6 libqt6widgets6 libqt6gui6 libqt6concurrent6 libqt6network6
  qt6-multimedia-dev qt6-svg-dev libqt6sql6-sqlite libqt6svg6 libgl-dev
  qt6-qpa-plugins
  qt6-charts-dev libqt6opengl6-dev libboost-dev
  # zlib, with which the download tests send gzip answers of their own
  zlib1g-dev
  # chattr, which the tests use to make a folder that cannot be written even by root
  e2fsprogs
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
