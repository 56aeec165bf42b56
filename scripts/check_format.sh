#!/usr/bin/env bash
# Checks that every C++ file git tracks is formatted as the root's
# .clang-format says; names each one that is not and fails. scripts/format.sh
# formats them. CLANG_FORMAT picks another binary (default: clang-format).
set -euo pipefail
usage() {
  echo "usage: scripts/check_format.sh   (no arguments)"
  echo
  echo "Names the C++ files git tracks that the root's .clang-format would change, and fails if any."
  echo "CLANG_FORMAT picks another binary (default: clang-format)."
}
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/common/script_arguments.sh"
answer_help_and_options check_format.sh "$@"
[ $# -eq 0 ] || refuse_arguments check_format.sh "unexpected argument '$1'"
tool="${CLANG_FORMAT:-clang-format}"
cd "$root"
command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/deps.sh --test installs it)" >&2; exit 1; }
# Another version may lay the same code out otherwise.
version="$("$tool" --version)"
case "$version" in
  *"version 14."*) ;;
  *) echo "warning: the style is checked with clang-format 14, this is: $version" >&2 ;;
esac
status=0
report="$(git ls-files -z -- '*.cpp' '*.h' |
  xargs -0 -r "$tool" --style="file:$root/.clang-format" --dry-run --Werror --ferror-limit=1 2>&1)" || status=$?
[ "$status" -eq 0 ] && { echo "every C++ file is formatted"; exit 0; }
# One line per file that is not formatted: "path:line:column: error: code should be clang-formatted".
unformatted="$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p')"
if [ -z "$unformatted" ]; then
  printf '%s\n' "$report" >&2
  echo "$tool failed" >&2
  exit 1
fi
echo "not formatted (scripts/format.sh formats them):" >&2
printf '%s\n' "$unformatted" | sed 's/^/  /' >&2
exit 1
