#!/usr/bin/env bash
# For a new user on Debian: installs what is missing, builds yomite and opens
# the bundled sample book.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
exec build/stage/bin/yomite data/sample.txt "$@"
