#!/usr/bin/env bash
# Configures, builds and runs the whole test suite.
#   tools/run-tests.sh                 build/ with warnings as errors
#   YOMITE_SANITIZE=ON tools/run-tests.sh   build-asan/ with ASan and UBSan
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=${YOMITE_SANITIZE:-OFF}
if [ "$sanitize" = ON ]; then build=${BUILD_DIR:-build-asan}; else build=${BUILD_DIR:-build}; fi
jobs=${JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DYOMITE_WERROR=ON -DYOMITE_SANITIZE="$sanitize"
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
