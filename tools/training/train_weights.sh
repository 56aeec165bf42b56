#!/usr/bin/env bash
# Remakes data/hyoka.dat from the committed games: builds the trainer, labels
# every position with the exact solver, fits the four blocks and writes the
# weights. Deterministic: the same games and seed give the same file.
#
#   tools/training/train_weights.sh [GAMES [OUT]]   (defaults: tools/training/training_games.txt, data/hyoka.dat)
# TRAIN_THREADS sets the solver's threads (default 6). Everything is checked
# before the build, and nothing is made before; OUT is replaced only by a
# whole new file.
set -euo pipefail
usage() {
  echo "usage: tools/training/train_weights.sh [GAMES [OUT]]   (defaults: tools/training/training_games.txt, data/hyoka.dat)"
  echo
  echo "Builds build/train_weights, labels and fits the games of GAMES and replaces OUT with the"
  echo "weights once they are made (about 3 minutes for the committed games). TRAIN_THREADS"
  echo "(1 to 256, default 6) sets the solver's threads. Ctrl-C stops it and leaves OUT as it was."
}
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tools/common/script_arguments.sh"
name=train_weights.sh
answer_help_and_options "$name" "$@"
[ $# -le 2 ] || refuse_arguments "$name" "unexpected argument '$3'"
games="${1:-$root/tools/training/training_games.txt}"
out="${2:-$root/data/hyoka.dat}"
require_numbers "$name" 1 256 TRAIN_THREADS
require_readable "$name" "$games"
require_creatable "$name" "$out"
require_distinct "$name" OUT "$out" -- GAMES "$games"
# A game a line, as the trainer counts them: any line but an empty one.
if ! grep -q -v -x -e '' -e $'\r' -- "$games"; then
  fail_file "$name" "$games holds no games"
fi

# Run in the background and waited for, so that a signal stops them at once.
CLEANUP=remove_made_folders
stop_children_on_signals
BUILD_TARGETS=train_weights "$root/scripts/build.sh" "$root/build" &
if ! wait $!; then
  echo "$name: the build of train_weights failed" >&2
  exit 1
fi
make_folders_for "$name" "$out"
status=0
"$root/build/train_weights" --games "$games" --out "$out" --threads "${TRAIN_THREADS:-6}" --seed 1 &
wait $! || status=$?
if [ "$status" -ne 0 ]; then remove_made_folders; fi
exit "$status"
