#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and UBSan into build-fuzz/
# and runs each for SECONDS (default 10) from its corpus: the seeds of fuzz/corpus/<target>
# and what earlier runs found in build-fuzz/corpus/<target>. Inputs that fail are kept in
# build-fuzz/findings/. Exits non-zero when any target failed.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
# The compiler cache names files relative to the checkout, so that other clones share it.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
# These builds carry debug information, for which the cache would otherwise key each object on
# the checkout's folder: every fresh clone would then compile everything again.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
seconds=${1:-10}
[ $# -gt 0 ] && shift
scripts/setup.sh
packages=(clang libclang-rt-dev)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORBETA_FUZZ=ON -DORBETA_TESTS=OFF -DORBETA_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build-fuzz --target fuzz_targets -j"${ORBETA_JOBS:-$(nproc)}"

targets=("$@")
[ ${#targets[@]} -eq 0 ] && mapfile -t targets < <(ls fuzz/fuzz_*.cpp | sed 's|.*/||; s|\.cpp$||' | grep -v '^fuzz_support$')
mkdir -p build-fuzz/findings build-fuzz/logs
# The targets' scratch files go into a memory file system (see fuzz/fuzz_support.cpp); a folder
# of this run's own there is removed at the end, with what a target that failed left in it.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/orbeta-fuzz-run-XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
failed=()
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  log=build-fuzz/logs/$target.log
  # A slow input is a finding: no parser may take seconds over a file of a few kilobytes.
  if build-fuzz/bin/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/findings/"$target"- "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed+=("$target")
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  printf '%-22s %-6s %10s runs %8s exec/s  (log: %s)\n' "$target" "$status" "${runs:-?}" "${speed:-?}" "$log"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in build-fuzz/findings/)" >&2
  exit 1
fi
