#!/usr/bin/env bash
# tools/fuzz-ci.sh [SECONDS]
# The short fuzz pass of CI: builds every fuzz target with clang-14, ASan and
# UBSan (in build-fuzz-ci/ unless FUZZ_BUILD_DIR says otherwise) and runs each
# for SECONDS (default 10) on its seeds, the regression inputs among them,
# JOBS targets at a time.
# Exits non-zero when a target fails to build, crashes, leaks, hits undefined
# behaviour or times out on an input.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
export FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz-ci}
export JOBS=${JOBS:-$(nproc)}
command -v clang++-14 >/dev/null || { echo "fuzz-ci: clang++-14 is missing" >&2; exit 2; }

targets=$(tools/fuzz --list)
logs=$FUZZ_BUILD_DIR/logs
mkdir -p "$logs"
rm -f "$logs"/*.status

# One build of every target first, then the runs, as many at a time as there
# are jobs (each fuzzer uses one core).
tools/fuzz --build-only $targets || { echo "fuzz-ci: the fuzz targets failed to build" >&2; exit 1; }
run_one() {
  local target=$1 rc=0
  echo "fuzz-ci: $target for ${seconds}s"
  FUZZ_NO_BUILD=1 tools/fuzz "$target" "$seconds" >"$logs/$target.log" 2>&1 || rc=$?
  echo "$rc" >"$logs/$target.status"
}
running=0
for target in $targets; do
  if [ "$running" -ge "$JOBS" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_one "$target" &
  running=$((running + 1))
done
wait

failed=()
for target in $targets; do
  log=$logs/$target.log
  if [ "$(cat "$logs/$target.status" 2>/dev/null)" = 0 ]; then
    echo "fuzz-ci: $target $(grep -E '^stat::number_of_executed_units' "$log")"
  else
    echo "fuzz-ci: $target FAILED (log $log):" >&2
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -n 20 >&2
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz-ci: failed targets: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz-ci: all targets clean"
