#!/usr/bin/env bash
# Sets everything up and starts the game: installs what is missing, builds,
# prepares the run folder (the images and sounds, an empty hyoka.dat and an
# empty opening book unless they are there) and starts Torvane in it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
BUILD_TARGETS="Torvane assets" "$root/scripts/build.sh" "$root/build"
cd "$root/build/run"
[ -e hyoka.dat ] || : > hyoka.dat
# An empty opening book is valid; a real one put here is kept.
[ -e josekiconvert.dat ] || : > josekiconvert.dat
exec "$root/build/Torvane"
