#!/usr/bin/env bash
# Sets everything up and starts the game: installs what is missing, builds,
# prepares the run folder (the images and sounds, the opening book converted
# from data/joseki.txt and the weights copied from data/hyoka.dat) and starts
# Torvane in it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
BUILD_TARGETS="Torvane assets" "$root/scripts/build.sh" "$root/build"
cd "$root/build/run"
exec "$root/build/Torvane"
