#!/usr/bin/env bash
# Remakes data/hyoka.dat from the committed games: builds the trainer, labels
# every position with the exact solver, fits the four blocks and writes the
# weights. Deterministic: the same games and seed give the same file.
#
#   tools/training/train_weights.sh [GAMES [OUT]]   (defaults: tools/training/training_games.txt, data/hyoka.dat)
# TRAIN_THREADS sets the solver's threads (default 6).
set -euo pipefail
usage() {
  echo "usage: tools/training/train_weights.sh [GAMES [OUT]]   (defaults: tools/training/training_games.txt, data/hyoka.dat)"
  echo "Labels and fits the games of GAMES and writes the weights to OUT; TRAIN_THREADS"
  echo "sets the solver's threads (default 6)."
}
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tools/common/script_arguments.sh"
answer_help_and_options train_weights.sh "$@"
[ $# -le 2 ] || refuse_arguments train_weights.sh "at most two arguments"
games="${1:-$root/tools/training/training_games.txt}"
out="${2:-$root/data/hyoka.dat}"
BUILD_TARGETS=train_weights "$root/scripts/build.sh" "$root/build"
mkdir -p "$(dirname "$out")"
"$root/build/train_weights" --games "$games" --out "$out" --threads "${TRAIN_THREADS:-6}" --seed 1
