#!/usr/bin/env bash
# package.sh [OUT_DIR]: the release files of this tree, in OUT_DIR (default: dist):
#   Ordinex-VERSION-win32.msi      the Windows installer (wixl)
#   Ordinex-VERSION-win32.zip      the portable Windows programs
#   ordinex_VERSION_amd64.deb      the Debian package (dpkg-buildpackage)
#   SHA256SUMS                     over every file here
# and, beside them, the debug information the programs were stripped of:
#   Ordinex-VERSION-win32-debug.zip, ordinex-dbgsym_VERSION_amd64.deb.
# Both platforms are built, Release, from one copy of the tree in
# build-package/ordinex-VERSION (the tracked files and the new ones git does not
# ignore), so that they come from the same sources.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-dist}
[[ $out = /* ]] || out=$PWD/$out
jobs=${JOBS:-$(nproc)}
work=$root/build-package
cd "$root"

scripts/install-deps.sh

version=$(sed -n 's/^project(Ordinex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package.sh: no project version in CMakeLists.txt" >&2; exit 1; }
echo "package.sh: Ordinex $version"

# The sources.
source=$work/ordinex-$version
rm -rf "$work"/ordinex-[0-9]* "$work"/ordinex_* "$work"/ordinex-dbgsym_*
mkdir -p "$source"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - | tar -xf - -C "$source"  # a deleted file is skipped
else
  tar --exclude='./build*' --exclude='./dist' -cf - . | tar -xf - -C "$source"
fi

# Windows: the two programs, built with debug information that goes into
# files of its own; the programs keep a link to them.
windows=$work/windows
# A build configured from another version's sources cannot be reused.
if [ -f "$windows/CMakeCache.txt" ] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$source" "$windows/CMakeCache.txt"; then
  rm -rf "$windows"
fi
cmake -S "$source" -B "$windows" -DCMAKE_BUILD_TYPE=Release -DORDINEX_TESTS=OFF \
  -DCMAKE_C_FLAGS=-g -DCMAKE_CXX_FLAGS=-g \
  -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/i686-w64-mingw32.cmake" >/dev/null
cmake --build "$windows" -j"$jobs" --target Ordinex ordinex-convert
stage=$work/win32/Ordinex-$version
debug=$work/win32/debug
rm -rf "$work/win32"
mkdir -p "$stage" "$debug"
for exe in Ordinex.exe ordinex-convert.exe; do
  i686-w64-mingw32-objcopy --only-keep-debug "$windows/bin/$exe" "$debug/$exe.debug"
  i686-w64-mingw32-objcopy --strip-all --add-gnu-debuglink="$debug/$exe.debug" \
    "$windows/bin/$exe" "$stage/$exe"
done
# Text files with CR LF, as Windows' editors expect.
crlf() { sed 's/\r*$/\r/' "$@"; }
{ cat LICENSE; printf '\n\n'; cat packaging/windows/THIRD-PARTY.txt; } | crlf > "$stage/LICENSE.txt"
sed "s/@VERSION@/$version/" packaging/windows/README.txt | crlf > "$stage/README.txt"

mkdir -p "$out"
rm -f "$out"/Ordinex-*-win32*.{msi,zip} "$out"/ordinex_*.deb "$out"/ordinex-dbgsym_*.deb "$out/SHA256SUMS"
msi=$out/Ordinex-$version-win32.msi
(
  cd "$work/win32"
  zip -qrX "$out/Ordinex-$version-win32.zip" "Ordinex-$version"
  cd debug && zip -qX "$out/Ordinex-$version-win32-debug.zip" ./*.debug
)
msi_source=$work/win32/msi
mkdir -p "$msi_source"
cp "$stage"/*.exe "$stage/LICENSE.txt" "$windows/app/ordinex.ico" "$msi_source/"
packaging/windows/make-msi.sh "$version" "$msi_source" "$msi"

# Debian: the package folder put in place, its changelog made from the
# release notes, then Debian's own build (strip, debug package, shlibs...).
cp -r packaging/debian "$source/debian"
cmake -DNEWS="$source/NEWS.md" -DOUT="$source/debian/changelog" -P packaging/debian-changelog.cmake
(cd "$source" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -b -us -uc)
cp "$work/ordinex_${version}_amd64.deb" "$out/"
cp "$work"/ordinex-dbgsym_"${version}"_amd64.*deb "$out/"

(cd "$out" && sha256sum -- Ordinex-"$version"-win32* ordinex_"$version"_amd64.deb ordinex-dbgsym_* > SHA256SUMS)
echo "package.sh: in $out:"
(cd "$out" && ls -l -- $(cut -d' ' -f3 SHA256SUMS) SHA256SUMS)
