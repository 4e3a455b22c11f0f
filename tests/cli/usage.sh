#!/usr/bin/env bash
# "--help" anywhere after the toolkit options prints the usage and exits 1.
# The toolkit checks the display before the program looks at its own
# arguments, so the checks run against a private Xvfb.
set -u
yomite=$1
expected=$'[usage] yomite <file>\n\n--help-ruv : show ruv options'

home=$(mktemp -d)
fifo=$home/displayfd
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$home"' EXIT
read -r -t 10 num <"$fifo" || { echo "Xvfb did not start"; exit 1; }
display=":$num"

fail=0
for args in "--help" "book.txt --help" "a.txt b.txt --help"; do
  # shellcheck disable=SC2086
  out=$(HOME=$home "$yomite" --display="$display" $args 2>/dev/null)
  rc=$?
  if [ "$rc" -ne 1 ] || [ "$out" != "$expected" ]; then
    echo "yomite $args: exit $rc, output: $out"
    fail=1
  fi
done
exit $fail
