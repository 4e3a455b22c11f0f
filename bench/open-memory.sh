#!/bin/sh
# Peak resident memory of opening a large book, against the book's size.
#
#   bench/open-memory.sh YOMITE-DUMP [MIB [BOOK]]
#
# Builds a book of about MIB MiB (default 128) by repeating BOOK (default the
# largest corpus book) in a temporary directory, opens it with
# "yomite-dump --unknown" (which reads, converts and parses it but prints
# only the annotations it did not understand) under /usr/bin/time, and
# reports the peak resident size and its ratio to the book's size. The book
# is removed afterwards.
set -eu
dump=${1:?usage: open-memory.sh YOMITE-DUMP [MIB [BOOK]]}
mib=${2:-128}
here=$(cd "$(dirname "$0")" && pwd)
book=${3:-}
if [ -z "$book" ]; then
    for corpus in "$here/../../shared/corpus" "$here/../../../shared/corpus"; do
        if [ -f "$corpus/001529-50685_ruby_67979.txt" ]; then
            book=$corpus/001529-50685_ruby_67979.txt
            break
        fi
    done
fi
[ -n "$book" ] && [ -f "$book" ] || { echo "open-memory.sh: no book (the corpus is absent)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "open-memory.sh: /usr/bin/time is missing" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
want=$((mib * 1024 * 1024))
: >"$tmp/book.txt"
while [ "$(stat -c %s "$tmp/book.txt")" -lt "$want" ]; do
    cat "$book" >>"$tmp/book.txt"
done
size=$(stat -c %s "$tmp/book.txt")
/usr/bin/time -f '%M' -o "$tmp/peak" "$dump" --unknown "$tmp/book.txt" >/dev/null
peak_kib=$(tail -n 1 "$tmp/peak")
awk -v size="$size" -v peak="$peak_kib" 'BEGIN {
    printf "book %.1f MiB, peak resident %.1f MiB, %.2f times the book\n",
        size / 1048576, peak / 1024, peak * 1024 / size
}'
