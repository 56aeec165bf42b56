#!/usr/bin/env bash
# Formats every C++ file git tracks as the root's .clang-format says, in place.
# CLANG_FORMAT picks another binary (default: clang-format).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r "${CLANG_FORMAT:-clang-format}" --style="file:$root/.clang-format" -i
