#!/usr/bin/env bash
# Installs the Debian packages the program and its build need; silent when all are present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang-tools jq
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
  libqt6webenginewidgets6 libqt6printsupport6 qt6-image-formats-plugins qt6-qpa-plugins libgl-dev
  libfluidsynth-dev fluid-soundfont-gm libxcb1-dev
  espeak-ng
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core fonts-urw-base35
  playerctl xvfb xauth openbox xdotool x11-utils x11-xserver-utils
  poppler-utils
  xclip
  btrfs-progs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
