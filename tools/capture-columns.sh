#!/usr/bin/env bash
# Writes the --columns and --info output of every corpus book, in one-page
# and two-page mode, into a folder, so that two builds of the layout can be
# compared with diff -r.
#   tools/capture-columns.sh OUT-DIR [BUILD-DIR] [CORPUS-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: tools/capture-columns.sh OUT-DIR [BUILD-DIR] [CORPUS-DIR]}
build=${2:-build}
corpus=${3:-../shared/corpus}
[ -d "$corpus" ] || corpus=../../shared/corpus
render="$build/stage/bin/yomite-render"
mkdir -p "$out"
for book in "$corpus"/*.txt; do
  name=$(basename "$book" .txt)
  HOME="$out" "$render" --columns "$book" >"$out/$name.columns"
  HOME="$out" "$render" --columns --spread "$book" >"$out/$name.spread.columns"
  HOME="$out" "$render" --info "$book" >"$out/$name.info"
  HOME="$out" "$render" --info --spread "$book" >"$out/$name.spread.info"
done
