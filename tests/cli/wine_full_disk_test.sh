#!/usr/bin/env bash
# ordinex-convert.exe under Wine on a nearly full drive (a small tmpfs), on a
# catalogue with two names, which is overwritten in place: with no room for
# the copy of its old text nothing is touched; with room for the copy but not
# for the longer new text the old text is put back through the handle the
# command holds. Either way it fails with the system's reason and leaves
# nothing beside the catalogue.
# Usage: wine_full_disk_test.sh BUILD_DIR SOURCE_DIR   (exit 77: skipped)
set -euo pipefail
build=$1
source=$2
[ "$(id -u)" = 0 ] || { echo "needs root to mount a tmpfs: skipped"; exit 77; }
work=$(mktemp -d)
cleanup() {
  umount -l "$work/disk" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
mkdir "$work/disk"
mount -t tmpfs -o size=8m tmpfs "$work/disk" || { echo "cannot mount a tmpfs here: skipped"; exit 77; }

# Each line gains a CR: the new text is about 9 % longer.
awk 'BEGIN { for (i = 0; i < 95000; i++) print "msgid \"%s\"" }' > "$work/old.po"
size=$(stat -c %s "$work/old.po")
for spare in $((size / 2)) $((size + 45000)); do
  cd "$work"
  rm -rf disk/* disk/.[!.]* 2>/dev/null || true
  cp old.po disk/cat.po
  ln disk/cat.po "disk/second name.po"
  cd disk
  avail=$(df --output=avail -B1 . | tail -n1)
  head -c $((avail - spare)) /dev/zero > filler
  status=0
  "$source/cmake/toolchains/wine-run.sh" "$build/wine" "$build/bin/ordinex-convert.exe" --in-place cat.po \
    2> "$work/err" || status=$?
  message=$(tr -d '\r' < "$work/err")
  [ "$status" = 1 ] || fail "spare $spare: exit status $status, $message"
  case $message in
    "ordinex-convert: "*'\cat.po: Stream write error. '?*.) ;;
    *) fail "spare $spare: message $message" ;;
  esac
  cmp -s cat.po "$work/old.po" || fail "spare $spare: the catalogue changed"
  left=$(ls -A | tr '\n' ' ')
  [ "$left" = "cat.po filler second name.po " ] || fail "spare $spare: left $left"
  echo "spare $spare: $message"
done
