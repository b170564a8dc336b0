#!/usr/bin/env bash
# deb_install_test.sh DIST VERSION SOURCE: as root, the package installs with
# apt-get, its ordinex-convert converts a catalogue byte for byte, and dpkg -r
# leaves none of its files. The package is purged at the end whatever happens.
dist=$1 version=$2 source=$3
. "$(dirname "$0")/common.sh"
deb=$dist/ordinex_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb"
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
if dpkg-query -W -f='${Status}' ordinex 2>/dev/null | grep -q installed; then
  skip "a package ordinex is installed here already; it is left alone"
fi
for path in $(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print substr($6, 2) }'); do
  [ ! -e "$path" ] || skip "$path exists outside the package; it is left alone"
done

lock=(-o DPkg::Lock::Timeout=600)
cleanups+=("DEBIAN_FRONTEND=noninteractive apt-get ${lock[*]} purge -y -qq ordinex >/dev/null 2>&1")
DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -qq --no-install-recommends "$deb" ||
  fail "apt-get install $deb failed"
[ "$(dpkg-query -W -f='${Version}' ordinex)" = "$version" ] || fail "the installed version is not $version"
mapfile -t files < <(dpkg -L ordinex | while read -r path; do [ -d "$path" ] || echo "$path"; done)
[ ${#files[@]} -ge 10 ] || fail "dpkg lists only ${#files[@]} files"

[ "$(/usr/bin/ordinex-convert --version)" = "ordinex-convert $version" ] || fail "the installed --version"
cp "$source/tests/fixtures/sq.po" "$work/in.po"
(cd "$work" && /usr/bin/ordinex-convert in.po out.po) || fail "the installed ordinex-convert failed"
cmp "$work/out.po" "$source/tests/fixtures/expected/sq.po" || fail "the installed ordinex-convert converted differently"
# The window program finds its stand-ins in /usr/lib/ordinex: with no display it gets
# as far as saying so.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb /usr/bin/Ordinex 2>&1) && fail "Ordinex ran without a display"
grep -q 'cannot open the display' <<<"$out" || fail "Ordinex without a display said: $out"

dpkg -r ordinex || fail "dpkg -r failed"
for path in "${files[@]}"; do [ ! -e "$path" ] || fail "$path is left after dpkg -r"; done
[ ! -e /usr/lib/ordinex ] || fail "/usr/lib/ordinex is left after dpkg -r"
echo passed
