#!/bin/sh
# zip.sh DIR TOP: archives around slices of the sample book and of a few real
# books beside the project (YOMITE_CORPUS_DIR or ../shared/corpus).
corpus=${YOMITE_CORPUS_DIR:-$2/../shared/corpus}
[ -d "$corpus" ] || corpus=$2/../../shared/corpus
books=$(ls "$corpus"/*.txt 2>/dev/null | head -n 6)
exec /usr/bin/python3 "$2/tests/fuzz/seeds/zip.py" "$1" "$2/data/sample.txt" $books
