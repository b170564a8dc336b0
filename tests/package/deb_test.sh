#!/usr/bin/env bash
# deb_test.sh DIST VERSION SOURCE: the Debian package passes lintian with no error
# and no warning that is not overridden (the overrides are listed in the README),
# holds exactly the expected files, stripped, with its manual pages compressed, a valid
# desktop entry and metainfo and a machine-readable copyright file, and depends on the libraries its programs link.
dist=$1 version=$2 source=$3
. "$(dirname "$0")/common.sh"
deb=$dist/ordinex_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb"

lintian --fail-on error,warning "$deb" || fail "lintian reports an error or a warning"

info=$(dpkg-deb -I "$deb")
echo "$info"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ordinex ] || fail "the package is not named ordinex"
[ "$(field Architecture)" = amd64 ] || fail "not an amd64 package"
depends=$(field Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for library in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 libacl1 libattr1; do
  grep -qxF "$library" <<<"$names" || fail "no dependency on $library: $depends"
done

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort > "$work/files"
if ! diff -u <(sort "$(dirname "$0")/deb_files.txt") "$work/files"; then
  fail "the package holds other files than expected (diff above: - expected, + found)"
fi

dpkg-deb -x "$deb" "$work/root"
for elf in usr/bin/Ordinex usr/bin/ordinex-convert usr/lib/ordinex/comctl32.so usr/lib/ordinex/kernel32.so; do
  if readelf -S "$work/root/$elf" | grep -Eq '\.(debug_|symtab)'; then fail "$elf is not stripped"; fi
done
"$(dirname "$0")/desktop_files_test.sh" "$work/root/usr/share/applications/ordinex.desktop" \
  "$work/root/usr/share/metainfo/org.ordinex.Ordinex.metainfo.xml" "$version" >/dev/null ||
  fail "the packaged desktop entry or metainfo is not valid"
for page in Ordinex.1.gz ordinex-convert.1.gz; do
  gzip -t "$work/root/usr/share/man/man1/$page" || fail "$page is not gzip"
done
copyright=$work/root/usr/share/doc/ordinex/copyright
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable"
grep -q '^Copyright: 2026 The Ordinex developers$' "$copyright" || fail "the copyright file names no copyright holder"
for license in Expat ZPL-2.1 'GPL-3+ with GCC-exception-3.1 exception'; do
  grep -qx "License: $license" "$copyright" || fail "the copyright file lacks the $license licence"
done
echo passed
