#!/usr/bin/env bash
# Formats every C++ file git tracks as the root's .clang-format says, in place.
# CLANG_FORMAT picks another binary (default: clang-format).
set -euo pipefail
usage() {
  echo "usage: scripts/format.sh   (no arguments)"
  echo
  echo "Formats every C++ file git tracks as the root's .clang-format says, in place."
  echo "CLANG_FORMAT picks another binary (default: clang-format)."
}
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/common/script_arguments.sh"
answer_help_and_options format.sh "$@"
[ $# -eq 0 ] || refuse_arguments format.sh "unexpected argument '$1'"
cd "$root"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r "${CLANG_FORMAT:-clang-format}" --style="file:$root/.clang-format" -i
