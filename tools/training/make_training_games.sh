#!/usr/bin/env bash
# Makes the trainer's games: gtp-rhino against itself at several levels and
# amounts of randomness, each game from a random opening of 4 to 12 moves,
# through the referee. gtp-rhino's own randomness is not seeded by us, so a
# new run gives other games; the committed file is the one the weights were
# fitted to. Needs gtp-rhino (package grhino) and a built referee.
#
#   tools/training/make_training_games.sh REFEREE [OUT] [GAMES_PER_SETTING]
# (defaults: tools/training/training_games.txt, 460 games per setting, 8 settings).
# JOBS sets the games played at once (default 6); SEED_BASE the first
# opening seed less one (default 100), so that another run adds new openings.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
referee="$1"
out="${2:-$root/tools/training/training_games.txt}"
per="${3:-460}"
rhino="${RHINO:-/usr/games/gtp-rhino}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
seed="${SEED_BASE:-100}"
for setting in "-l 3 -r 1" "-l 3 -r 2" "-l 3 -r 3" "-l 3 -r 4" "-l 3 -r 5" \
               "-l 2 -r 3" "-l 2 -r 4" "-l 2 -r 5"; do
  seed=$((seed + 1))
  echo "gtp-rhino $setting: $per games" >&2
  "$referee" --games "$per" --random-openings 4-12 --seed "$seed" --jobs "${JOBS:-6}" \
    --save-games "$tmp/$seed.txt" "$rhino $setting" "$rhino $setting" >&2
  cat "$tmp/$seed.txt" >> "$tmp/all.txt"
done
mv "$tmp/all.txt" "$out"
wc -l "$out" >&2
