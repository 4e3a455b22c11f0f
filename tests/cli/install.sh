#!/usr/bin/env bash
# cmake --install puts the programs, their data files, manual pages, the
# desktop entry, the AppStream metadata and the icons where a desktop
# expects them, and the installed program finds its data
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
for f in bin/yomite bin/yomite-render bin/yomite-dump \
         share/yomite/kenten.otf share/yomite/en.rtr share/yomite/sample.txt \
         share/applications/yomite.desktop share/metainfo/io.github.yomite.yomite.metainfo.xml \
         share/man/man1/yomite.1 share/man/man1/yomite-render.1 share/man/man1/yomite-dump.1 \
         share/icons/hicolor/scalable/apps/yomite.svg; do
  [ -s "$prefix/$f" ] || { echo "not installed: $f"; fail=1; }
done
desktop=$prefix/share/applications/yomite.desktop
grep -q '^Exec=yomite %f$' "$desktop" || { echo "desktop entry without Exec"; fail=1; }
grep -q '^StartupNotify=true$' "$desktop" || { echo "desktop entry without StartupNotify"; fail=1; }

# Icons at every fixed size of the theme, each a PNG of its size with alpha.
for n in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${n}x${n}/apps/yomite.png
  got=$(identify -format '%w %h %A' "$png" 2>/dev/null)
  case "$got" in
    "$n $n "[Bb]lend|"$n $n "[Tt]rue) ;;
    *) echo "icon ${n}x${n}: $got"; fail=1 ;;
  esac
done
# The scalable icon is a well-formed SVG document with shapes in it.
python3 - "$prefix/share/icons/hicolor/scalable/apps/yomite.svg" <<'PY' || { echo "scalable icon is no SVG"; fail=1; }
import sys, xml.etree.ElementTree as et
root = et.parse(sys.argv[1]).getroot()
ns = "{http://www.w3.org/2000/svg}"
sys.exit(0 if root.tag == ns + "svg" and root.get("viewBox") and len(root.findall(ns + "rect")) > 10 else 1)
PY

# The manual pages format without warnings.
for page in yomite yomite-render yomite-dump; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "man $page: $warnings"; fail=1; }
done

# The AppStream metadata is valid and names the desktop entry.
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/io.github.yomite.yomite.metainfo.xml" >"$tmp/as" 2>&1 ||
    { echo "metainfo: $(cat "$tmp/as")"; fail=1; }
else
  echo "appstreamcli missing (tools/install-deps.sh installs it)"; fail=1
fi
grep -q '<launchable type="desktop-id">yomite.desktop</launchable>' \
  "$prefix/share/metainfo/io.github.yomite.yomite.metainfo.xml" || { echo "metainfo without launchable"; fail=1; }

# The menu bar of a run with the given LANG, as an image checksum.
menubar() {
  local lang=$1 home=$tmp/home-$1 id
  mkdir -p "$home"
  HOME=$home LANG=$lang "$prefix/bin/yomite" "$prefix/share/yomite/sample.txt" >/dev/null 2>"$tmp/err" &
  local pid=$!
  pids+=("$pid")
  # Generous bounds: a loaded machine may take seconds to map the window.
  for _ in $(seq 300); do
    id=$(xdotool search --name '^sample\.txt \[UTF-8\]$' 2>/dev/null | head -1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  if [ -z "$id" ]; then echo "no window with LANG=$lang: $(cat "$tmp/err")" >&2; kill "$pid"; return; fi
  # Wait until the menu bar shows its texts (more than the face colour),
  # and until two shots in a row agree, so a half-drawn bar is never taken.
  local shot prev=""
  for _ in $(seq 300); do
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
