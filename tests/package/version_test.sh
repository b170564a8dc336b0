#!/usr/bin/env bash
# version_test.sh DIST VERSION SOURCE: VERSION, the project's, is the version of
# every release file: the file names, the MSI's ProductVersion, the Debian version
# and changelog, the installed metainfo's newest release, the release notes' newest
# entry, --version of the Linux program and the version resources of both Windows
# programs (file and product version).
dist=$1 version=$2 source=$3
. "$(dirname "$0")/common.sh"
check() { [ "$2" = "$version" ] || fail "$1 is \"$2\", not $version"; }

msi=$dist/Ordinex-$version-win32.msi zip=$dist/Ordinex-$version-win32.zip deb=$dist/ordinex_${version}_amd64.deb
for file in "$msi" "$zip" "$deb"; do [ -f "$file" ] || fail "no $file"; done
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
for file in "$msi" "$zip" "$deb"; do grep -q " ${file##*/}\$" "$dist/SHA256SUMS" || fail "SHA256SUMS lacks ${file##*/}"; done

check "the release notes' newest entry" "$(sed -n 's/^## \([^ ]*\) .*/\1/p' "$source/NEWS.md" | head -n1)"
check "the MSI's ProductVersion" "$(msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductVersion" { print $2 }')"
check "the Debian version" "$(dpkg-deb -f "$deb" Version)"

dpkg-deb -x "$deb" "$work/root"
check "the Debian changelog's version" \
  "$(zcat "$work/root/usr/share/doc/ordinex/changelog.gz" | head -n1 | sed -n 's/^ordinex (\([^)]*\)).*/\1/p')"
check "the metainfo's newest release" \
  "$(grep -m1 -o '<release version="[^"]*"' "$work/root/usr/share/metainfo/org.ordinex.Ordinex.metainfo.xml" | cut -d'"' -f2)"
check "--version of the Debian package's ordinex-convert" \
  "$("$work/root/usr/bin/ordinex-convert" --version | sed 's/^ordinex-convert //')"

unzip -q "$zip" -d "$work/zip"
for exe in Ordinex.exe ordinex-convert.exe; do
  # The version resource's strings are UTF-16: each name is followed by its value.
  strings -el "$work/zip/Ordinex-$version/$exe" > "$work/strings"
  for name in FileVersion ProductVersion; do
    check "$exe's $name" "$(grep -A1 -x "$name" "$work/strings" | sed -n 2p)"
  done
done
echo passed
