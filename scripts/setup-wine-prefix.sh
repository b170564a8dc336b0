#!/usr/bin/env bash
# setup-wine-prefix.sh PREFIX: readies the Wine prefix the Windows build's programs run
# in (made by cmake/toolchains/wine-run.sh) for windows:
# - Wine's own fonts (Tahoma, MS Sans Serif...) go into its Windows font folder:
#   Debian's 32-bit Wine does not find the fonts-wine folder by itself and would draw
#   the templates' fonts with a wider stand-in;
# - windows are drawn with Wine's own frames instead of being handed to a window
#   manager (there is none on a test's Xvfb, and Wine would wait for it on every hide).
# Idempotent; quick once done.
set -euo pipefail
prefix=$1
root=$(cd "$(dirname "$0")/.." && pwd)
stamp=$prefix/.ordinex-windows
[ -f "$stamp" ] && exit 0
"$root/cmake/toolchains/wine-run.sh" "$prefix" reg add 'HKCU\Software\Wine\X11 Driver' \
  /v Managed /t REG_SZ /d N /f >/dev/null
fonts=$prefix/drive_c/windows/Fonts
mkdir -p "$fonts"
cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$fonts/"
touch "$stamp"
