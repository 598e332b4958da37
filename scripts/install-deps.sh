#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the build and the tests need and
# is not installed yet. Safe to run again and again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libexpat1-dev libpng-dev libhidapi-dev libudev-dev
  locales
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev qt6-translations-l10n
  fonts-noto-cjk xvfb xauth xdotool xclip imagemagick x11-utils openbox
  poppler-utils
  clang libclang-rt-14-dev
  desktop-file-utils shared-mime-info libglib2.0-bin
  dpkg-dev file lintian appstream man-db groff-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
