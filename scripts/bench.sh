#!/usr/bin/env bash
# Installs what is missing, builds, and runs every benchmark; each prints ratios against a
# baseline measured in the same run. Arguments go to the orbeta-bench-* programs; the start-up
# benchmark (kiosk against a bare WebKit window) takes STARTUP_RUNS starts of each (default 5),
# the visitor benchmark VISITOR_SESSIONS visitor sessions (default 1000, some 45 minutes: each
# visitor stays a second on the last page).
# The suite benchmark runs the test command (scripts/test.sh) on a fresh clone of HEAD, with a
# compiler cache of its own that starts empty as on a new machine (SUITE_CACHE=shared uses the
# user's), and prints the time of each of its phases: build, package, tests, fuzz.
# The navigation benchmark runs chains of pages that go on by themselves, kiosk and bare WebKit
# window alternated, NAVIGATION_RUNS times each (default 7), and prints the per-navigation
# ratios kiosk / bare; it stops starting runs after NAVIGATION_BUDGET seconds (default 900).
# ORBETA_BENCHES names the benchmarks to run (default: "programs startup navigation visitor suite").
set -euo pipefail
cd "$(dirname "$0")/.."
benches=" ${ORBETA_BENCHES:-programs startup navigation visitor suite} "
wanted() { [[ "$benches" == *" $1 "* ]]; }

if wanted programs || wanted startup || wanted navigation || wanted visitor; then
  scripts/build.sh
fi
if wanted programs; then
  for bench in build/bin/orbeta-bench-*; do
    echo "== ${bench##*/}"
    "$bench" "$@"
  done
fi
if wanted startup; then
  echo "== startup_bench.py"
  python3 bench/startup_bench.py --runs "${STARTUP_RUNS:-5}"
fi
if wanted navigation; then
  echo "== navigation_bench.py"
  python3 bench/navigation_bench.py --runs "${NAVIGATION_RUNS:-7}" --budget "${NAVIGATION_BUDGET:-900}"
fi
if wanted visitor; then
  echo "== visitor_bench.py"
  python3 bench/visitor_bench.py --sessions "${VISITOR_SESSIONS:-1000}"
fi

if wanted suite; then
  echo "== test suite (scripts/test.sh on a fresh clone of $(git rev-parse --short HEAD))"
  work=$(mktemp -d "${TMPDIR:-/tmp}/orbeta-suite-XXXXXX")
  trap 'rm -rf "$work"' EXIT
  git clone -q --no-local . "$work/orbeta"
  cache=()
  [ "${SUITE_CACHE:-empty}" = shared ] || cache=(CCACHE_DIR="$work/ccache")
  start=$(date +%s.%N)
  status=0
  (cd "$work/orbeta" && env "${cache[@]}" ORBETA_PHASE_TIMES="$work/phases" scripts/test.sh) >"$work/test.log" 2>&1 ||
    status=$?
  end=$(date +%s.%N)
  if [ "$status" -ne 0 ]; then
    mkdir -p build
    cp "$work/test.log" build/suite-bench.log
    echo "the test command failed (exit $status); its output is in build/suite-bench.log" >&2
    exit "$status"
  fi
  awk -v total="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')" '
    { printf "%-8s %7.1f s  %5.1f %%\n", $1, $2, 100 * $2 / total; sum += $2 }
    END { printf "%-8s %7.1f s  (other: %.1f s)\n", "total", total, total - sum }' "$work/phases"
fi
