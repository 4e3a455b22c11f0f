#!/usr/bin/env bash
# tools/corpus-sweep.sh [BOOK...]
# Builds yomite-corpus-sweep with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/ unless BUILD_DIR says otherwise) and runs it over every book of
# the real-book corpus (YOMITE_CORPUS_DIR, else ../shared/corpus beside the
# source tree or one level further up), the sample book, and a zip archive of
# one book: each opened, laid out in one- and two-page mode and every page
# drawn. Exits non-zero on any sanitizer report or a book that fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-asan}

books=("$@")
if [ ${#books[@]} -eq 0 ]; then
  corpus=${YOMITE_CORPUS_DIR:-../shared/corpus}
  [ -d "$corpus" ] || corpus=../../shared/corpus
  [ -d "$corpus" ] || { echo "corpus-sweep: no corpus (set YOMITE_CORPUS_DIR)" >&2; exit 2; }
  books=("$corpus"/*.txt data/sample.txt)
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # The zip path: the first book as the only member of an archive.
  /usr/bin/python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED).write(sys.argv[2], "book.txt")' \
    "$tmp/book.zip" "${books[0]}"
  books+=("$tmp/book.zip")
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYOMITE_WERROR=ON \
  -DYOMITE_SANITIZE=ON >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target yomite-corpus-sweep yomite_kenten

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$build/stage/bin/yomite-corpus-sweep" "${books[@]}"
echo "corpus-sweep: ${#books[@]} books clean"
