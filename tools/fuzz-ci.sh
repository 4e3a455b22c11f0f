#!/usr/bin/env bash
# tools/fuzz-ci.sh [SECONDS]
# The short fuzz pass of CI: builds every fuzz target with clang-14, ASan and
# UBSan (in build-fuzz-ci/ unless FUZZ_BUILD_DIR says otherwise) and runs each
# for SECONDS (default 20) on its seeds, the regression inputs among them.
# Exits non-zero when a target fails to build, crashes, leaks, hits undefined
# behaviour or times out on an input.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
export FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz-ci}
export JOBS=${JOBS:-$(nproc)}
command -v clang++-14 >/dev/null || { echo "fuzz-ci: clang++-14 is missing" >&2; exit 2; }

failed=()
for target in $(tools/fuzz --list); do
  log=$FUZZ_BUILD_DIR/logs/$target.log
  mkdir -p "$FUZZ_BUILD_DIR/logs"
  echo "fuzz-ci: $target for ${seconds}s"
  if tools/fuzz "$target" "$seconds" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/  /"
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
