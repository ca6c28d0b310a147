#!/usr/bin/env bash
# Installs the Debian packages the program and its build need, and says which (or that none
# were missing).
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
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages are installed"
  exit 0
fi

echo "install-deps: installing ${#missing[@]} packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: updating the package lists"
$sudo apt-get update -qq >/dev/null
echo "install-deps: downloading and installing (a few minutes on a new machine)"
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
