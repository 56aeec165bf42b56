#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with; only what is missing.
set -euo pipefail

PACKAGES=(
  g++ cmake make pkg-config
  libpng-dev zlib1g-dev libogg-dev libvorbis-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
  libgtest-dev libbenchmark-dev
)
# Only the tests need a virtual display, window tools, a screenshot taker
# and the formatter whose layout they check.
if [ "${1:-}" = "--test" ]; then
  PACKAGES+=(xvfb xdotool imagemagick libx11-dev clang-format)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
