#!/usr/bin/env bash
# Installs what is missing, builds, and runs every benchmark; each prints ratios against a
# baseline measured in the same run. Arguments go to the orbeta-bench-* programs; the start-up
# benchmark (kiosk against a bare WebKit window) takes STARTUP_RUNS starts of each (default 5),
# the visitor benchmark VISITOR_SESSIONS visitor sessions (default 1000, some 45 minutes: each
# visitor stays a second on the last page).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
for bench in build/bin/orbeta-bench-*; do
  echo "== ${bench##*/}"
  "$bench" "$@"
done
echo "== startup_bench.py"
python3 bench/startup_bench.py --runs "${STARTUP_RUNS:-5}"
echo "== visitor_bench.py"
python3 bench/visitor_bench.py --sessions "${VISITOR_SESSIONS:-1000}"
