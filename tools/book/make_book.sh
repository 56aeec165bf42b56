#!/usr/bin/env bash
# Remakes the book's analysed lines (tools/book/joseki_analysis.txt) with deep_book
# and the weights of data/hyoka.dat, then data/joseki.txt with make_joseki.
# Every search starts afresh, so the same weights and lines give the same
# files whatever JOBS is. Everything is checked before the build; the
# outputs are replaced together, and only when the whole run succeeded.
set -euo pipefail
usage() {
  cat <<'EOF'
usage: tools/book/make_book.sh   (no arguments; settings through the environment)

Remakes tools/book/joseki_analysis.txt with deep_book from tools/book/joseki_lines.txt
and the weights of data/hyoka.dat, then data/joseki.txt with make_joseki; about
45 minutes on 8 cores. The same lines and weights give the same files whatever
JOBS is. Settings (defaults in brackets):
  JOBS           deep_book processes at once, 1-61 [the cores]
  DEPTH FILTER MARGIN PLIES MAIN   deep_book grow's settings [12 8 40 6 18]
                 (MARGIN in tenths of a disc; see build/deep_book --help)
  KNOWN=FILE     replies of an interrupted run with the same settings and
                 weights: its entries files put together, e.g.
                 cat build/book_entries/entries*.txt > build/book_entries/known.txt
  BOOK_LINES     the hand-written lines [tools/book/joseki_lines.txt]
  BOOK_WEIGHTS   the weights [data/hyoka.dat]
  BOOK_ANALYSIS  the analysis written [tools/book/joseki_analysis.txt]
  BOOK_JOSEKI    the book written [data/joseki.txt]
  BOOK_ENTRIES   the folder of the processes' entries [build/book_entries]
  BOOK_BUILD     the build folder of deep_book and make_joseki [build]
  BOOK_NO_BUILD  1: use the programs already built there [0: build them]
Each process writes its entries to BOOK_ENTRIES/entriesN.txt as it goes, and
the roots it has grown, which standard error shows as done of all, with the
time so far and the time left. Ctrl-C or SIGTERM stops every process the
script started; the analysis and the book stay as they were, the entries stay
for KNOWN.
EOF
}
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tools/common/script_arguments.sh"
answer_help_and_options make_book.sh "$@"
[ $# -eq 0 ] || refuse_arguments make_book.sh "unexpected argument '$1'"

# deep_book grow's ranges; JOBS at most the 61 positions after four moves,
# so that every process has roots to grow.
require_numbers make_book.sh 1 61 JOBS
require_numbers make_book.sh 1 60 DEPTH FILTER
require_numbers make_book.sh 0 640 MARGIN
require_numbers make_book.sh 1 20 PLIES
require_numbers make_book.sh 1 24 MAIN
require_numbers make_book.sh 0 1 BOOK_NO_BUILD

# Named as given in messages; absolute where the processes run elsewhere.
lines="${BOOK_LINES:-$root/tools/book/joseki_lines.txt}"
weights="${BOOK_WEIGHTS:-$root/data/hyoka.dat}"
analysis="${BOOK_ANALYSIS:-$root/tools/book/joseki_analysis.txt}"
joseki="${BOOK_JOSEKI:-$root/data/joseki.txt}"
entries="${BOOK_ENTRIES:-$root/build/book_entries}"
build="${BOOK_BUILD:-$root/build}"
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
require_readable make_book.sh "$lines"
require_readable make_book.sh "$weights"
inputs=(BOOK_LINES "$lines" BOOK_WEIGHTS "$weights")
if [ -n "${KNOWN:-}" ]; then
  require_readable make_book.sh "$KNOWN"
  inputs+=(KNOWN "$KNOWN")
fi
outputs=(BOOK_ANALYSIS "$analysis" BOOK_JOSEKI "$joseki")
# The run begins the entries afresh, so no other file may be one of them.
files=("${inputs[@]}" "${outputs[@]}")
for ((i = 0; i < ${#files[@]}; i += 2)); do
  case "$(realpath -m -- "${files[i + 1]}")" in
    "$(realpath -m -- "$entries")"/entries*.txt)
      refuse_arguments make_book.sh "${files[i]}='${files[i + 1]}' is one of the entries files, which the run begins afresh" ;;
  esac
done
require_distinct make_book.sh "${outputs[@]}" -- "${inputs[@]}"
require_writable make_book.sh "$analysis"
require_writable make_book.sh "$joseki"
require_creatable make_book.sh "$entries/entries0.txt"
if [ "${BOOK_NO_BUILD:-0}" = 1 ]; then
  require_program make_book.sh deep_book "$build/deep_book"
  require_program make_book.sh make_joseki "$build/make_joseki"
fi
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -le 61 ] || jobs=61

# From here on Ctrl-C or SIGTERM stops the build and the processes. Long
# steps run in the background and are waited for, so that a signal is
# answered at once rather than when the step ends.
stop_children_on_signals
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"; discard_replacing' EXIT
if [ "${BOOK_NO_BUILD:-0}" != 1 ]; then
  BUILD_TARGETS="deep_book make_joseki" "$root/scripts/build.sh" "$build" &
  if ! wait $!; then
    echo "make_book.sh: the build of deep_book and make_joseki in $build failed" >&2
    exit 1
  fi
fi
# The lines are checked, as deep_book reads them, before the long run.
if ! "$build/make_joseki" -o "$tmp/lines_checked.txt" "$lines" 2> "$tmp/lines_checked.err"; then
  cat "$tmp/lines_checked.err" >&2
  exit 1
fi
cp "$weights" "$tmp/hyoka.dat"
known=()
if [ -n "${KNOWN:-}" ]; then known=(--known "$(absolute "$KNOWN")"); fi
mkdir -p "$entries"
rm -f "$entries"/entries*.txt

deep_book="$(absolute "$build/deep_book")"
lines_at="$(absolute "$lines")"
entries_at="$(absolute "$entries")"
declare -A shard_of
pids=()
for ((shard = 0; shard < jobs; shard++)); do
  (cd "$tmp" && exec "$deep_book" grow "${known[@]}" "${DEPTH:-12}" "${FILTER:-8}" "${MARGIN:-40}" \
      "${PLIES:-6}" "${MAIN:-18}" "$shard" "$jobs" "$entries_at/entries$shard.txt" "$lines_at") 2> "$tmp/shard$shard.err" &
  pids+=($!)
  shard_of[$!]=$shard
done

# Done of all: each process names the roots it grows, once for each side,
# and marks each one done; nothing is shown until every process has begun.
start="$(date +%s)"
show_grown() {
  local total=0 done=0 file count
  for ((shard = 0; shard < jobs; shard++)); do
    file="$entries/entries$shard.txt"
    count="$(sed -n 's/^# to grow: //p' "$file" 2> /dev/null)"
    [ -n "$count" ] || return 0
    total=$((total + count))
    done=$((done + $(grep -c '^# grown: ' "$file" || true)))
  done
  show_progress "growing the book: roots for black and white" "$done" "$total" "$start" "$@"
}
every=10
if [ -t 2 ]; then every=1; fi
shown="$start"
running=("${pids[@]}")
while [ ${#running[@]} -gt 0 ]; do
  sleep 1 &
  wait $!
  still=()
  for pid in "${running[@]}"; do
    if kill -0 "$pid" 2> /dev/null; then
      still+=("$pid")
    elif ! wait "$pid"; then
      cat "$tmp/shard${shard_of[$pid]}.err" >&2
      echo "make_book.sh: deep_book grow, process ${shard_of[$pid]} of $jobs, failed" >&2
      stop_children 1
    fi
  done
  running=("${still[@]}")
  if [ ${#running[@]} -gt 0 ] && [ $(($(date +%s) - shown)) -ge "$every" ]; then
    show_grown
    shown="$(date +%s)"
  fi
done
show_grown last
cat "$tmp"/shard*.err >&2

# Both outputs are made in the work folder and put in place together, so
# that the analysis and the book never disagree.
(cd "$tmp" && exec "$deep_book" write "$tmp/analysis.txt" "$lines_at" -- "$entries_at"/entries*.txt) &
wait $!
"$build/make_joseki" -o "$tmp/joseki.txt" "$lines" "$tmp/analysis.txt" &
wait $!
replace_together make_book.sh "$tmp/analysis.txt" "$analysis" "$tmp/joseki.txt" "$joseki"
