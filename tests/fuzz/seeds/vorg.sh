#!/bin/sh
# vorg.sh DIR TOP: the VORG tables of the installed CJK fonts as extra seeds.
set -e
exec /usr/bin/python3 "$2/tests/fuzz/seeds/sfnt_tables.py" VORG "$1" \
  /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
  /usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc \
  /usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf \
  /usr/share/fonts/truetype/ipaexfont-mincho/ipaexm.ttf
