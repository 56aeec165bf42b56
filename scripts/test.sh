#!/usr/bin/env bash
# Sets everything up and runs every test: installs what is missing, checks
# that the C++ files are formatted, builds a normal and an AddressSanitizer +
# UndefinedBehaviorSanitizer build, starts a virtual display for the window
# tests and runs the whole suite in both.
set -euo pipefail
usage() {
  echo "usage: scripts/test.sh   (no arguments)"
  echo
  echo "Installs what is missing, checks the C++ files' format, builds build/ and the sanitizer"
  echo "build build-asan/, and runs every test in both under a virtual display of its own."
}
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/common/script_arguments.sh"
answer_help_and_options test.sh "$@"
[ $# -eq 0 ] || refuse_arguments test.sh "unexpected argument '$1'"
"$root/scripts/deps.sh" --test

# An unformatted file fails the run, but the tests still run.
status=0
echo "== format"
"$root/scripts/check_format.sh" || status=1

"$root/scripts/build.sh" "$root/build"
"$root/scripts/build.sh" "$root/build-asan" -DTORVANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

# A display of our own for the tests that open a window.
display=""
for n in $(seq 90 130); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display" TORVANE_REQUIRE_DISPLAY=1
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

jobs="$(nproc 2>/dev/null || echo 2)"
for dir in build build-asan; do
  echo "== tests: $dir"
  (cd "$root/$dir" && ctest --output-on-failure --timeout 300 -j "$jobs") || status=1
done
exit $status
