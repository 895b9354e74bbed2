#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, then a short fuzzing smoke run of
# every parser (ORBETA_FUZZ_SECONDS a target, 3 by default; 0 leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300)
seconds=${ORBETA_FUZZ_SECONDS:-3}
[ "$seconds" = 0 ] || scripts/fuzz.sh "$seconds"
