#!/usr/bin/env bash
# Installs what is missing, checks that the sources are formatted as .clang-format says,
# builds, packages that build as the Debian package (whose contents the installed-session test
# starts; ORBETA_PACKAGE=0 leaves it out and that test uses this build's install), runs every
# test, then a short fuzzing smoke run of every parser (ORBETA_FUZZ_SECONDS a target, 3 by
# default; 0 leaves it out). Ends with the time each phase took; ORBETA_PHASE_TIMES=FILE also
# writes the times into FILE, one "PHASE SECONDS" a line.
set -euo pipefail
cd "$(dirname "$0")/.."

phases=()
timed() {
  local name=$1 start end
  shift
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  phases+=("$name $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')")
}

package() {
  ORBETA_DEB="$PWD/$(scripts/package.sh --from-build build)"
  export ORBETA_DEB
}

# The layout check first (after the packages it needs): it takes a second and needs no build.
scripts/setup.sh
timed format scripts/format.sh --check
timed build scripts/build.sh
[ "${ORBETA_PACKAGE:-1}" = 0 ] || timed package package
timed tests bash -c 'cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300'
seconds=${ORBETA_FUZZ_SECONDS:-3}
[ "$seconds" = 0 ] || timed fuzz scripts/fuzz.sh "$seconds"

echo "Time by phase (seconds):"
printf '  %s\n' "${phases[@]}"
[ -z "${ORBETA_PHASE_TIMES:-}" ] || printf '%s\n' "${phases[@]}" >"$ORBETA_PHASE_TIMES"
