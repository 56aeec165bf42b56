#!/usr/bin/env bash
# Remakes the book's analysed lines (tools/book/joseki_analysis.txt) with deep_book
# and the weights of data/hyoka.dat, then data/joseki.txt with make_joseki.
# Every search starts afresh, so the same weights and lines give the same
# files whatever JOBS (processes at once, default: the cores) is.
#
#   tools/book/make_book.sh
# DEPTH (default 12), FILTER (8), MARGIN (40, that is 4 discs), PLIES (6) and
# MAIN (18) are deep_book grow's settings. Each process writes its entries
# to build/book_entries/ as it goes; after an interrupted run with the same
# settings and weights, KNOWN=FILE (those files put together, e.g. in
# build/book_entries/known.txt) saves searching those positions again.
set -euo pipefail
usage() {
  echo "usage: tools/book/make_book.sh   (no arguments; settings through JOBS, DEPTH, FILTER, MARGIN, PLIES, MAIN and KNOWN)"
  echo "Remakes tools/book/joseki_analysis.txt and data/joseki.txt from tools/book/joseki_lines.txt and"
  echo "data/hyoka.dat; about 45 minutes on 8 cores."
}
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tools/common/script_arguments.sh"
answer_help_and_options make_book.sh "$@"
[ $# -eq 0 ] || refuse_arguments make_book.sh "unknown argument '$1'"
BUILD_TARGETS="deep_book make_joseki" "$root/scripts/build.sh" "$root/build"
jobs="${JOBS:-$(nproc)}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp "$root/data/hyoka.dat" "$tmp/hyoka.dat"
entries="$root/build/book_entries"
mkdir -p "$entries"
rm -f "$entries"/entries*.txt
pids=()
for ((shard = 0; shard < jobs; shard++)); do
  (cd "$tmp" && "$root/build/deep_book" grow ${KNOWN:+--known "$KNOWN"} "${DEPTH:-12}" "${FILTER:-8}" "${MARGIN:-40}" "${PLIES:-6}" "${MAIN:-18}" \
      "$shard" "$jobs" "$entries/entries$shard.txt" "$root/tools/book/joseki_lines.txt") &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
(cd "$tmp" && "$root/build/deep_book" write "$root/tools/book/joseki_analysis.txt" \
    "$root/tools/book/joseki_lines.txt" -- "$entries"/entries*.txt)
"$root/build/make_joseki" "$root/data/joseki.txt" "$root/tools/book/joseki_lines.txt" "$root/tools/book/joseki_analysis.txt"
