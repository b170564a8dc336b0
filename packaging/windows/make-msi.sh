#!/usr/bin/env bash
# make-msi.sh VERSION SOURCE_DIR OUT.msi: the Windows installer of the programs in
# SOURCE_DIR (Ordinex.exe, ordinex-convert.exe, ordinex.ico, LICENSE.txt), made by
# wixl from Ordinex.wxs beside this script.
set -euo pipefail
version=$1
source=$2
out=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
cd "$source"  # wixl takes its sources relative to the current folder
wixl --arch x86 -D Version="$version" -D SourceDir=. -o "$out" "$here/Ordinex.wxs"
