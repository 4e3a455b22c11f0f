#!/bin/sh
# document.sh DIR TOP: slices of the real books beside the project (Shift-JIS
# as distributed, from YOMITE_CORPUS_DIR or ../shared/corpus, and some converted to the other encodings) as extra seeds,
# each led by the encoding byte of the target (0: detect).

out=$1
corpus=${YOMITE_CORPUS_DIR:-$2/../shared/corpus}
[ -d "$corpus" ] || corpus=$2/../../shared/corpus
[ -d "$corpus" ] || exit 0
i=0
for book in "$corpus"/*.txt; do
  name=$(basename "$book" .txt)
  { printf '\000'; head -c 6000 "$book"; } > "$out/$name.sjis"
  # The middle of a book holds the annotations the opening lines lack.
  { printf '\001'; tail -c +20000 "$book" | head -c 6000; } > "$out/$name.mid"
  case $((i % 4)) in
    1) { printf '\003'; head -c 6000 "$book" | iconv -c -f CP932 -t UTF-8 2>/dev/null; } > "$out/$name.utf8" ;;
    2) { printf '\000'; printf '\376\377'; head -c 6000 "$book" | iconv -c -f CP932 -t UTF-16BE 2>/dev/null; } > "$out/$name.utf16be" ;;
    3) { printf '\002'; head -c 6000 "$book" | iconv -c -f CP932 -t EUC-JP 2>/dev/null; } > "$out/$name.euc" ;;
  esac
  i=$((i + 1))
done
find "$out" -size -2c -delete
