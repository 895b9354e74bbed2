#!/usr/bin/env bash
# Installs what is missing, builds, builds the Debian package (whose contents the installed-
# session test starts; ORBETA_PACKAGE=0 leaves it out and that test uses this build's install),
# runs every test, then a short fuzzing smoke run of every parser (ORBETA_FUZZ_SECONDS a target,
# 3 by default; 0 leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
if [ "${ORBETA_PACKAGE:-1}" != 0 ]; then
  ORBETA_DEB="$PWD/$(scripts/package.sh)"
  export ORBETA_DEB
fi
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300)
seconds=${ORBETA_FUZZ_SECONDS:-3}
[ "$seconds" = 0 ] || scripts/fuzz.sh "$seconds"
