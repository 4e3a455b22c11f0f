#!/usr/bin/env bash
# The programs answer --help and --version on standard output with exit 0
# and without a display; yomite takes an unknown option for an error with
# the usage, never for a file name.
set -u
stage=$1
version=$2
yomite=$stage/yomite
usage=$'[usage] yomite <file>\n\n--help     : show this help\n--version  : show the version\n--help-ruv : show ruv options'

home=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT
fail=0

# expect NAME WANTED-STATUS WANTED-STDOUT COMMAND...: runs without DISPLAY.
expect() {
  local name=$1 status=$2 want=$3
  shift 3
  local out rc
  out=$(env -u DISPLAY HOME="$home" "$@" 2>"$home/err")
  rc=$?
  if [ "$rc" -ne "$status" ] || [ "$out" != "$want" ]; then
    echo "$name: exit $rc, output: $out, errors: $(cat "$home/err")"
    fail=1
  fi
}

for args in "--help" "book.txt --help" "--display=:987 a.txt b.txt --help" "-h"; do
  # shellcheck disable=SC2086
  expect "yomite $args" 0 "$usage" "$yomite" $args
done
expect "yomite --version" 0 "yomite $version" "$yomite" --version
expect "yomite book.txt --version" 0 "yomite $version" "$yomite" book.txt --version
expect "yomite-render --version" 0 "yomite-render $version" "$stage/yomite-render" --version
expect "yomite-dump --version" 0 "yomite-dump $version" "$stage/yomite-dump" --version
for tool in yomite-render yomite-dump; do
  out=$(env -u DISPLAY "$stage/$tool" --help 2>/dev/null)
  rc=$?
  if [ "$rc" -ne 0 ] || [[ "$out" != "usage: $tool "* ]]; then
    echo "$tool --help: exit $rc, output: $out"
    fail=1
  fi
done
# After "--" an argument that looks like an option is a file name.
expect "yomite -- --help" 1 "" "$yomite" --display=:987 -- --help

# An unknown option is reported with the usage before any window opens; the
# display it needs is a private Xvfb.
fifo=$home/displayfd
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 num <"$fifo" || { echo "Xvfb did not start"; exit 1; }
for opt in --frobnicate -x; do
  HOME=$home "$yomite" --display=":$num" "$opt" book.txt >"$home/out" 2>"$home/err"
  rc=$?
  if [ "$rc" -ne 2 ] || [ -s "$home/out" ] || ! grep -q "^yomite: unknown option: $opt\$" "$home/err" ||
     ! grep -q '^\[usage\] yomite' "$home/err"; then
    echo "yomite $opt: exit $rc, errors: $(cat "$home/err")"
    fail=1
  fi
done
[ ! -e "$home/.config/yomite/main.conf" ] || { echo "a refused start wrote main.conf"; fail=1; }
exit $fail
