#!/usr/bin/env bash
# ordinex-convert.exe under Wine on the Unix files Wine shows: a catalogue
# converted to an existing output, and converted --in-place, keeps its mode,
# its owner and its access-control list (which Wine's security can only make
# up), and a symbolic link stays a link whose target gets the new text.
# Usage: wine_unix_files_test.sh BUILD_DIR SOURCE_DIR   (exit 77: skipped)
set -euo pipefail
build=$1
source=$2
[ "$(id -u)" = 0 ] || { echo "needs root to give a file to another owner: skipped"; exit 77; }
command -v setfacl >/dev/null || { echo "no setfacl (Debian's acl): skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; status=1; }
status=0
input=$source/tests/fixtures/sq.po
expected=$source/tests/fixtures/expected/sq.po

# What a file is, besides its text.
facts() { echo "$(stat -c '%F %a %U %G' "$1") $(getfacl -cp "$1" 2>/dev/null | tr '\n' ' ')"; }

# case: how cat.po is made ready
cases=(
  "mode 600:chmod 600 cat.po"
  "mode 640, owner nobody:chmod 640 cat.po; chown nobody cat.po"
  "an access-list entry:chmod 640 cat.po; setfacl -m u:nobody:rw cat.po"
  "mode 644:chmod 644 cat.po"
)
for entry in "${cases[@]}"; do
  what=${entry%%:*}
  for way in output in-place; do
    rm -rf "$work/dir" && mkdir "$work/dir" && cd "$work/dir"
    cp "$input" in.po
    cp "$input" cat.po
    eval "${entry#*:}"
    before=$(facts cat.po)
    if [ "$way" = output ]; then args=(in.po cat.po); else args=(--in-place cat.po); fi
    run=0
    "$source/cmake/toolchains/wine-run.sh" "$build/wine" "$build/bin/ordinex-convert.exe" "${args[@]}" \
      > "$work/out" 2>&1 || run=$?
    [ "$run" = 0 ] || fail "$what, $way: exit status $run, $(tr -d '\r' < "$work/out")"
    cmp -s cat.po "$expected" || fail "$what, $way: not converted"
    after=$(facts cat.po)
    [ "$after" = "$before" ] || fail "$what, $way: was $before, is $after"
    left=$(ls -A | tr '\n' ' ')
    [ "$left" = "cat.po in.po " ] || fail "$what, $way: left $left"
    echo "$what, $way: $after"
  done
done

# A link to a catalogue in another folder, as the output and in place.
for way in output in-place; do
  rm -rf "$work/dir" && mkdir -p "$work/dir/real" && cd "$work/dir"
  cp "$input" in.po
  cp "$input" real/cat.po
  ln -s real/cat.po link.po
  if [ "$way" = output ]; then args=(in.po link.po); else args=(--in-place link.po); fi
  run=0
  "$source/cmake/toolchains/wine-run.sh" "$build/wine" "$build/bin/ordinex-convert.exe" "${args[@]}" \
    > "$work/out" 2>&1 || run=$?
  [ "$run" = 0 ] || fail "link, $way: exit status $run, $(tr -d '\r' < "$work/out")"
  [ "$(readlink link.po)" = real/cat.po ] || fail "link, $way: link.po is no longer the link: $(stat -c %F link.po)"
  cmp -s real/cat.po "$expected" || fail "link, $way: the target was not converted"
  left=$(ls -A . real | tr '\n' ' ')
  [ "$left" = ".: in.po link.po real  real: cat.po " ] || fail "link, $way: left $left"
  echo "link, $way: $(stat -c %F link.po) to $(readlink link.po)"
done
exit $status
