#!/usr/bin/env bash
# Sets everything up and starts the game: installs what is missing, builds,
# prepares the run folder (images, sounds, the book and the weights) and starts Torvane in it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release
cd "$root/build/run"
exec "$root/build/Torvane" "$@"
