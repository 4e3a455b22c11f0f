#!/usr/bin/env bash
# "--help" anywhere after the toolkit options prints the usage and exits 1.
set -u
yomite=$1
expected=$'[usage] yomite <file>\n\n--help-ruv : show ruv options'
fail=0
for args in "--help" "book.txt --help" "a.txt b.txt --help"; do
  # shellcheck disable=SC2086
  out=$("$yomite" $args 2>/dev/null)
  rc=$?
  if [ "$rc" -ne 1 ] || [ "$out" != "$expected" ]; then
    echo "yomite $args: exit $rc, output: $out"
    fail=1
  fi
done
exit $fail
