#!/usr/bin/env bash
# Installs, with apt-get, whatever the build, the application and the tests need and is missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libwxgtk3.2-dev
  libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libswresample-dev libavutil-dev
  libsdl2-dev libdvdread-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg dvdauthor
  xvfb xauth x11-apps xdotool imagemagick
  openbox
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
