#!/usr/bin/env bash
# Installs the Debian packages that building, testing, fuzzing and benchmarking need, when they
# are missing. Uses sudo when not run as root. The build itself never downloads anything.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev libxkbcommon-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xauth xdotool x11-utils xclip
  libwmf-bin imagemagick libmagickcore-6.q16-6-extra librsvg2-bin
  qt6-svg-dev
  desktop-file-utils shared-mime-info libxml2-utils xdg-utils libglib2.0-bin file groff-base
  dpkg-dev
  cups cups-bsd cups-filters poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
