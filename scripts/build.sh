#!/usr/bin/env bash
# Configures and builds into the folder given (default build/); further
# arguments go to cmake. BUILD_TARGETS, if set, limits what is built.
set -euo pipefail
usage() {
  echo "usage: scripts/build.sh [DIR [CMAKE_OPTION...]]"
  echo
  echo "Configures and builds into DIR (default build/) with every core; CMAKE_OPTIONs such as"
  echo "-DCMAKE_BUILD_TYPE=Debug go to cmake. BUILD_TARGETS=\"analyse referee\" builds only those."
}
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/common/script_arguments.sh"
for arg in "$@"; do
  case "$arg" in -h|--help) usage; exit 0 ;; esac
done
case "${1:-}" in
  -*) refuse_arguments build.sh "unknown option '$1' (the build folder comes first)" ;;
esac
if [ $# -gt 0 ] && [ -e "$1" ] && [ ! -d "$1" ]; then
  refuse_arguments build.sh "'$1' is not a folder"
fi
dir="${1:-$root/build}"
shift || true
jobs="$(nproc 2>/dev/null || echo 2)"
# A failed build ends with 1 whatever make answered: 2 is a wrong command line.
if ! cmake -S "$root" -B "$dir" "$@" >/dev/null; then
  echo "build.sh: cmake could not configure $dir" >&2
  exit 1
fi
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
if ! cmake --build "$dir" -j "$jobs" "${targets[@]}"; then
  echo "build.sh: the build in $dir failed" >&2
  exit 1
fi
