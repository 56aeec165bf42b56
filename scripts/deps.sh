#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with; only what is missing.
set -euo pipefail
usage() {
  echo "usage: scripts/deps.sh [--test]"
  echo
  echo "Installs, with apt-get (through sudo when not root), the Debian packages the project builds"
  echo "and runs with; --test adds those the tests need. Only what is missing is installed."
}
source "$(dirname "$0")/../tools/common/script_arguments.sh"
for arg in "$@"; do
  case "$arg" in -h|--help) usage; exit 0 ;; esac
done
for_tests=0
if [ "${1:-}" = --test ]; then for_tests=1; shift; fi
case "${1:-}" in
  "") [ $# -eq 0 ] || refuse_arguments deps.sh "unexpected argument ''" ;;
  -*) refuse_arguments deps.sh "unknown option '$1'" ;;
  *) refuse_arguments deps.sh "unexpected argument '$1'" ;;
esac

# procps: ps, with which the long scripts find the processes to stop.
PACKAGES=(
  g++ cmake make pkg-config
  libpng-dev zlib1g-dev libogg-dev libvorbis-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
  libgtest-dev libbenchmark-dev
  procps
)
# Only the tests need a virtual display, window tools, a screenshot taker
# and the formatter whose layout they check.
if [ "$for_tests" = 1 ]; then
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
$SUDO apt-get update || { echo "deps.sh: apt-get update failed" >&2; exit 1; }
$SUDO apt-get install -y --no-install-recommends "${missing[@]}" ||
  { echo "deps.sh: apt-get could not install: ${missing[*]}" >&2; exit 1; }
