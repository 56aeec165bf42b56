#!/usr/bin/env bash
# Makes the trainer's games: gtp-rhino against itself at several levels and
# amounts of randomness, each game from a random opening of 4 to 12 moves,
# through the referee. gtp-rhino's own randomness is not seeded by us, so a
# new run gives other games; the committed tools/training/training_games.txt is the
# file the weights were fitted to, and a run never writes over it: OUT must
# not exist yet. Needs gtp-rhino (package grhino) and a built referee.
#
#   tools/training/make_training_games.sh REFEREE [OUT [GAMES_PER_SETTING]]
# (defaults: build/new_training_games.txt, 460 games per setting, 8 settings).
# JOBS sets the games played at once (default: the referee's, the cores minus
# one); SEED_BASE the first opening seed less one (default 100), so that
# another run adds new openings.
set -euo pipefail
usage() {
  echo "usage: tools/training/make_training_games.sh REFEREE [OUT [GAMES_PER_SETTING]]"
  echo "Plays gtp-rhino against itself through REFEREE (e.g. build/referee) at 8 settings and"
  echo "writes the games to OUT (default build/new_training_games.txt), which must not exist yet;"
  echo "460 games per setting unless GAMES_PER_SETTING says otherwise. JOBS sets the games at once,"
  echo "SEED_BASE (default 100) the openings' seeds."
}
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tools/common/script_arguments.sh"
answer_help_and_options make_training_games.sh "$@"
if [ $# -lt 1 ] || [ $# -gt 3 ]; then
  usage >&2
  exit 2
fi
referee="$1"
out="${2:-$root/build/new_training_games.txt}"
per="${3:-460}"
if [ -e "$out" ]; then
  echo "make_training_games.sh: $out exists; name a new OUT (to add games to the committed ones: cat OUT >> tools/training/training_games.txt)" >&2
  exit 1
fi
rhino="${RHINO:-/usr/games/gtp-rhino}"
mkdir -p "$(dirname "$out")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
seed="${SEED_BASE:-100}"
for setting in "-l 3 -r 1" "-l 3 -r 2" "-l 3 -r 3" "-l 3 -r 4" "-l 3 -r 5" \
               "-l 2 -r 3" "-l 2 -r 4" "-l 2 -r 5"; do
  seed=$((seed + 1))
  echo "gtp-rhino $setting: $per games" >&2
  "$referee" --games "$per" --random-openings 4-12 --seed "$seed" ${JOBS:+--jobs "$JOBS"} \
    --save-games "$tmp/$seed.txt" "$rhino $setting" "$rhino $setting" >&2
  cat "$tmp/$seed.txt" >> "$tmp/all.txt"
done
mv -n "$tmp/all.txt" "$out"
if [ -e "$tmp/all.txt" ]; then
  echo "make_training_games.sh: $out appeared while the games were played; it is left as it was" >&2; exit 1
fi
wc -l "$out" >&2
