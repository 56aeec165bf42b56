#!/usr/bin/env bash
# Sets everything up and starts the game: installs what is missing, builds,
# prepares the run folder (the images and sounds, the opening book converted
# from data/joseki.txt and the weights copied from data/hyoka.dat) and starts
# Torvane in it.
set -euo pipefail
usage() {
  echo "usage: scripts/play.sh   (no arguments)"
  echo
  echo "Installs what is missing, builds Torvane and its run folder build/run/, and starts the"
  echo "game there. Later, to play again without building: cd build/run && ../Torvane"
}
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/common/script_arguments.sh"
answer_help_and_options play.sh "$@"
[ $# -eq 0 ] || refuse_arguments play.sh "unexpected argument '$1'"
"$root/scripts/deps.sh"
BUILD_TARGETS="Torvane assets" "$root/scripts/build.sh" "$root/build"
cd "$root/build/run"
exec "$root/build/Torvane"
