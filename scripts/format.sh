#!/usr/bin/env bash
# Formats the C and C++ sources with the tree's .clang-format; --check changes nothing and fails
# when a file is not formatted (CI runs it so).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
  clang-format --dry-run -Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
