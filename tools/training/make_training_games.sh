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
# JOBS sets the games played at once (default: the referee's, the CPUs it may
# use minus one); SEED_BASE the first opening seed less one (default 100), so that
# another run adds new openings; RHINO the gtp-rhino program, by path or on
# PATH, handed to the referee quoted as one word. The games are
# gathered in a folder beside OUT and moved into place at the end, so that a
# failure late in the run loses none of them.
set -euo pipefail
usage() {
  echo "usage: tools/training/make_training_games.sh REFEREE [OUT [GAMES_PER_SETTING]]"
  echo
  echo "Plays gtp-rhino against itself through REFEREE (e.g. build/referee) at 8 settings and"
  echo "writes the games to OUT (default build/new_training_games.txt), which must not exist yet;"
  echo "460 games per setting unless GAMES_PER_SETTING (1 to 1000000) says otherwise. JOBS (1 to"
  echo "256) sets the games at once, SEED_BASE (0 to 2147483639, default 100) the openings' seeds,"
  echo "RHINO the gtp-rhino program (default /usr/games/gtp-rhino). The games gather in a folder"
  echo "beside OUT and become OUT at the end; Ctrl-C stops every game and leaves no OUT."
}
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tools/common/script_arguments.sh"
name=make_training_games.sh
answer_help_and_options "$name" "$@"
[ $# -ge 1 ] || refuse_arguments "$name" "missing REFEREE"
[ $# -le 3 ] || refuse_arguments "$name" "unexpected argument '$4'"
referee="$1"
out="${2:-$root/build/new_training_games.txt}"
GAMES_PER_SETTING="${3:-460}"
# The referee's ranges: --games and --jobs, and --seed up to 2147483647 for
# the last of the 8 settings' seeds.
require_numbers "$name" 1 1000000 GAMES_PER_SETTING
require_numbers "$name" 1 256 JOBS
require_numbers "$name" 0 2147483639 SEED_BASE
per="$GAMES_PER_SETTING"
require_program "$name" REFEREE "$referee"
rhino="${RHINO:-/usr/games/gtp-rhino}"
require_program "$name" RHINO "$rhino"
# The referee hands each engine to sh, which must read RHINO as one word.
if [[ "$rhino" =~ ^[A-Za-z0-9_./:@%+,-]+$ ]]; then
  engine="$rhino"
else
  engine="'${rhino//\'/\'\\\'\'}'"
fi
if [ -e "$out" ]; then
  echo "$name: $out exists; name a new OUT (to add games to the committed ones: cat OUT >> tools/training/training_games.txt)" >&2
  exit 1
fi
require_creatable "$name" "$out"
make_folders_for "$name" "$out"
folder="$(dirname -- "$out")"

settings=("-l 3 -r 1" "-l 3 -r 2" "-l 3 -r 3" "-l 3 -r 4" "-l 3 -r 5"
          "-l 2 -r 3" "-l 2 -r 4" "-l 2 -r 5")
tmp="$(mktemp -d -p "$folder" ".$(basename -- "$out").games-XXXXXX")"
games="$tmp/all.txt"
: > "$games"
# Games played are kept after a failure; a stopped run leaves nothing.
stopped=
discard_games() { stopped=1; rm -rf -- "$tmp"; remove_made_folders; }
keep_games() {
  local part
  if [ -n "$stopped" ] || [ ! -d "$tmp" ]; then return 0; fi
  for part in "$tmp"/[0-9]*.txt; do
    if [ -e "$part" ]; then cat -- "$part" >> "$games" && rm -f -- "$part"; fi
  done
  if [ -s "$games" ]; then
    echo "$name: the games played so far are kept in $games" >&2
  else
    rm -rf -- "$tmp"
    [ -e "$out" ] || remove_made_folders
  fi
}
trap keep_games EXIT
CLEANUP=discard_games
stop_children_on_signals

# Progress by settings: the referee shows its own games as it plays them.
total=$((per * ${#settings[@]}))
start="$(date +%s)"
seed="${SEED_BASE:-100}"
for ((k = 0; k < ${#settings[@]}; k++)); do
  setting="${settings[k]}"
  seed=$((seed + 1))
  show_progress "setting $((k + 1)) of ${#settings[@]} ($(basename -- "$rhino") $setting), games" $((k * per)) "$total" "$start"
  if [ -t 2 ]; then echo >&2; fi
  # Waited for in the background, so that a signal stops it at once.
  "$referee" --games "$per" --random-openings 4-12 --seed "$seed" ${JOBS:+--jobs "$JOBS"} \
    --save-games "$tmp/$seed.txt" "$engine $setting" "$engine $setting" >&2 &
  wait $!
  cat -- "$tmp/$seed.txt" >> "$games"
  rm -f -- "$tmp/$seed.txt"
done
show_progress "games" "$total" "$total" "$start" last
if [ ! -s "$games" ]; then
  echo "$name: no game ended by the rules; $out is not written" >&2
  exit 1
fi
[ -e "$out" ] || mv -n -- "$games" "$out" || true
if [ -e "$games" ]; then
  if [ -e "$out" ]; then
    echo "$name: $out appeared while the games were played; it is left as it was" >&2
  else
    echo "$name: cannot move $games to $out" >&2
  fi
  exit 1
fi
rm -rf -- "$tmp"
wc -l "$out" >&2
