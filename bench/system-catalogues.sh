#!/usr/bin/env bash
# Runs ordinex-convert over the message catalogues installed on this machine,
# unpacked with msgunfmt from the .mo files under /usr/share/locale (or
# LOCALE_DIR): counts the positional %N$s, %N$d and %N$c forms; checks that
# --positional leaves none and gives, file by file, the bytes of an
# independent perl one-liner (the conversion's rule plus %N$s -> %N), and that
# without the option the output is the plain rule's; and counts what --check
# and --check --positional find, by kind.
#
#   bench/system-catalogues.sh [BUILD_DIR] [LOCALE_DIR]   (defaults: build, /usr/share/locale)
#
# Exit status 1 if an output differs from perl's or a positional form is left.
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
locales=${2:-/usr/share/locale}
[[ $build = /* ]] || build=$root/$build
cmake --build "$build" --target ordinex-convert -j3 >/dev/null
convert=$build/bin/ordinex-convert

work=$(mktemp -d "${TMPDIR:-/tmp}/ordinex-system-catalogues-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/po" "$work/out"

# One .po per .mo, named after its path; a .mo msgunfmt cannot read is
# counted, and so is one without messages, for which it writes no file.
unreadable=0 mos=0
while IFS= read -r -d '' mo; do
  mos=$((mos + 1))
  name=${mo#"$locales"/}
  name=${name//\//_}
  msgunfmt "$mo" -o "$work/po/${name%.mo}.po" 2>/dev/null || { unreadable=$((unreadable + 1)); rm -f "$work/po/${name%.mo}.po"; }
done < <(find "$locales" -name '*.mo' -print0 | sort -z)
count=$(find "$work/po" -name '*.po' | wc -l)
empty=$((mos - unreadable - count))

plain_rule='BEGIN { $n = 1 } s/\r?\n\z//; $n = 1 if /^msg(id|str)/; s/(?<=%)[dcs]/$n++/ge; $_ .= "\r\n"'
positional_rule='BEGIN { $n = 1 } s/\r?\n\z//; $n = 1 if /^msg(id|str)/;
  s/(?<=%)(?:([dcs])|([1-9][0-9]*)\$[dcs])/defined $1 ? $n++ : $2/ge; $_ .= "\r\n"'
form='%[1-9][0-9]*\$[dcs]'

forms=0 with_forms=0 differ=0 left=0 changed_only_there=0
for po in "$work"/po/*.po; do
  n=$(grep -oP "$form" "$po" | wc -l || true)
  if ((n > 0)); then forms=$((forms + n)); with_forms=$((with_forms + 1)); fi
  "$convert" --positional "$po" "$work/out/positional.po"
  "$convert" "$po" "$work/out/plain.po"
  perl -pe "$positional_rule" "$po" >"$work/out/perl-positional.po"
  perl -pe "$plain_rule" "$po" >"$work/out/perl-plain.po"
  if ! cmp -s "$work/out/positional.po" "$work/out/perl-positional.po" ||
     ! cmp -s "$work/out/plain.po" "$work/out/perl-plain.po"; then
    echo "differs from perl: $po"; differ=$((differ + 1))
  fi
  if grep -qP "$form" "$work/out/positional.po"; then echo "positional form left: $po"; left=$((left + 1)); fi
  # The two outputs differ only on the lines that hold a positional form.
  lines_differing=$(diff <(tr -d '\r' <"$work/out/plain.po") <(tr -d '\r' <"$work/out/positional.po") | grep -c '^<' || true)
  lines_with_forms=$(grep -cP "$form" "$po" || true)
  ((lines_differing == lines_with_forms)) || { echo "other lines changed: $po"; changed_only_there=$((changed_only_there + 1)); }
done

# --check over all of them at once: the files with findings, and the findings by kind.
summary() {
  local status=0
  "$convert" --check "$@" "$work"/po/*.po >"$work/check.txt" 2>"$work/check.err" || status=$?
  echo "  exit status $status; $(grep -c ': not converted' "$work/check.txt" || true) files not converted;" \
       "$(grep -c ': warning: ' "$work/check.txt" || true) warnings in" \
       "$(grep ': warning: ' "$work/check.txt" | cut -d: -f1 | sort -u | wc -l) files:" \
       "$(grep -c ': warning: %.* left as' "$work/check.txt" || true) on positional forms left," \
       "$(grep -c ': warning: msgstr.* has ' "$work/check.txt" || true) on reordered or retyped arguments," \
       "$(grep -c 'on one line' "$work/check.txt" || true) on mixed lines," \
       "$(grep -c ': warning: msgstr\[' "$work/check.txt" || true) of them on plural forms," \
       "$(grep -c 'reads as a date or time format' "$work/check.txt" || true) on date formats," \
       "$(grep -c 'would join its number' "$work/check.txt" || true) on a digit after a placeholder;" \
       "$(grep -c ': note: ' "$work/check.txt" || true) notes"
}

echo "$mos .mo files under $locales: $count catalogues unpacked, $empty without messages," \
     "$unreadable that msgunfmt could not read"
echo "positional %N\$s/%N\$d/%N\$c forms: $forms in $with_forms catalogues"
echo "outputs that differ from perl's: $differ; --positional outputs with a form left: $left;" \
     "outputs changed on other lines than those with a form: $changed_only_there"
echo "--check:"; summary
echo "--check --positional:"; summary --positional
((differ == 0 && left == 0 && changed_only_there == 0))
