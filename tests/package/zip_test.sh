#!/usr/bin/env bash
# zip_test.sh DIST VERSION SOURCE: the portable zip holds one folder Ordinex-VERSION
# with the two programs (stripped, large-address-aware), the licence and the
# read-me in CR LF, and ordinex-convert.exe from it answers --version and converts
# under Wine.
dist=$1 version=$2 source=$3
. "$(dirname "$0")/common.sh"
zip=$dist/Ordinex-$version-win32.zip
[ -f "$zip" ] || fail "no $zip"
folder=Ordinex-$version

zipinfo -1 "$zip" | sort > "$work/entries"
printf '%s\n' "$folder/" "$folder/LICENSE.txt" "$folder/Ordinex.exe" "$folder/README.txt" \
  "$folder/ordinex-convert.exe" | sort > "$work/expected"
diff -u "$work/expected" "$work/entries" || fail "the zip holds other entries than expected (- expected, + found)"
unzip -q "$zip" -d "$work/unzipped"
here=$work/unzipped/$folder

for text in LICENSE.txt README.txt; do all_crlf "$here/$text" || fail "$text has a line not ended by CR LF"; done
head -n3 "$here/LICENSE.txt" | grep -q '^Copyright (c) 2026 The Ordinex developers' || fail "LICENSE.txt is not Ordinex's licence"
grep -q '^MIT License' "$here/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
grep -q 'ZPL-2.1' "$here/LICENSE.txt" || fail "LICENSE.txt lacks the MinGW-w64 run-time's licence"
grep -q 'GCC Runtime Library Exception' "$here/LICENSE.txt" || fail "LICENSE.txt lacks libstdc++'s licence"
grep -q "^Ordinex $version for Windows" "$here/README.txt" || fail "README.txt does not name version $version"

for exe in Ordinex.exe ordinex-convert.exe; do
  headers=$(i686-w64-mingw32-objdump -p "$here/$exe")
  grep -q '^Magic[[:space:]]*010b' <<<"$headers" || fail "$exe is not a 32-bit program"
  grep -q 'large address aware' <<<"$headers" || fail "$exe is not large-address-aware"
  if i686-w64-mingw32-objdump -h "$here/$exe" | grep -Eq ' \.(debug_|stab)'; then fail "$exe has debug sections"; fi
  if i686-w64-mingw32-nm "$here/$exe" 2>/dev/null | grep -q .; then fail "$exe has a symbol table"; fi
done

start_wine
out=$(wine "$here/ordinex-convert.exe" --version | tr -d '\r')
[ "$out" = "ordinex-convert $version" ] || fail "ordinex-convert.exe --version says: $out"
cp "$source/tests/fixtures/ja.po" "$work/in.po"
(cd "$work" && wine "$here/ordinex-convert.exe" in.po out.po) || fail "ordinex-convert.exe failed"
cmp "$work/out.po" "$source/tests/fixtures/expected/ja.po" || fail "ordinex-convert.exe converted differently"
echo passed
