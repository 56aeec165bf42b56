#!/usr/bin/env bash
# Sets everything up and starts the game: installs what is missing, builds,
# prepares the run folder (the images and sounds, and an empty hyoka.dat
# unless there is one) and starts Torvane in it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
BUILD_TARGETS="Torvane assets" "$root/scripts/build.sh" "$root/build"
cd "$root/build/run"
[ -e hyoka.dat ] || : > hyoka.dat
exec "$root/build/Torvane"
