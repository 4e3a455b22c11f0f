#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing yomite need.
# Runs apt-get directly as root, through sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev libpng-dev libjpeg-dev zlib1g-dev
  libx11-dev libxext-dev libxcursor-dev libxtst-dev
  python3 python3-fonttools
  fonts-noto-cjk fonts-ipaexfont-mincho fonts-dejavu-core
  xvfb xdotool x11-utils imagemagick appstream
  clang-14 libclang-rt-14-dev
  xclip uim-xim uim-anthy locales
  openbox x11-xserver-utils
)

if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The input method tests need a Japanese UTF-8 locale.
make_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    "${as_root[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 || echo "Could not make the ja_JP.UTF-8 locale."
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  make_locale
  echo "All needed packages are installed."
  exit 0
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
make_locale
