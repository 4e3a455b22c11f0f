#!/usr/bin/env bash
# cmake --install puts the program, its data files and the desktop entry
# where a desktop expects them, and the installed program finds its data
# directory: it opens the installed sample book, and with an English LANG
# its menu bar shows the texts of the installed translation file.
set -u
build=$1
tmp=$(mktemp -d)
fifo=$tmp/displayfd
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 800x700x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  kill $xvfb 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
read -r -t 10 num <"$fifo" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$num"

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "install failed"; exit 1; }
fail=0
for f in bin/yomite share/yomite/kenten.otf share/yomite/en.rtr share/yomite/sample.txt \
         share/applications/yomite.desktop share/icons/hicolor/48x48/apps/yomite.png; do
  [ -s "$prefix/$f" ] || { echo "not installed: $f"; fail=1; }
done
grep -q '^Exec=yomite %f$' "$prefix/share/applications/yomite.desktop" || { echo "desktop entry without Exec"; fail=1; }

# The menu bar of a run with the given LANG, as an image checksum.
menubar() {
  local lang=$1 home=$tmp/home-$1 id
  mkdir -p "$home"
  HOME=$home LANG=$lang "$prefix/bin/yomite" "$prefix/share/yomite/sample.txt" >/dev/null 2>"$tmp/err" &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 100); do
    id=$(xdotool search --name '^sample\.txt \[UTF-8\]$' 2>/dev/null | head -1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  if [ -z "$id" ]; then echo "no window with LANG=$lang: $(cat "$tmp/err")" >&2; kill "$pid"; return; fi
  # Wait until the menu bar shows its texts (more than the face colour),
  # and until two shots in a row agree, so a half-drawn bar is never taken.
  local shot prev=""
  for _ in $(seq 100); do
    shot=$(import -window "$id" -crop 400x20+0+0 png:- 2>/dev/null | tee "$tmp/bar.png" | md5sum)
    if [ "$(convert "$tmp/bar.png" -format %k info: 2>/dev/null)" -gt 2 ] 2>/dev/null && [ "$shot" = "$prev" ]; then
      break
    fi
    prev=$shot
    sleep 0.1
  done
  echo "$shot"
  kill "$pid"
  wait "$pid" 2>/dev/null
}
ja=$(menubar C.UTF-8)
en=$(menubar en_US.UTF-8)
[ -n "$ja" ] && [ -n "$en" ] || { echo "the installed program did not open its sample book"; fail=1; }
[ "$ja" != "$en" ] || { echo "the installed program did not load its translation file"; fail=1; }
exit $fail
