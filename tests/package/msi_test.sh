#!/usr/bin/env bash
# msi_test.sh DIST VERSION SOURCE: the installer under Wine, in a prefix of its own,
# as an administrator deploys it: a silent install puts the programs, the licence,
# the Start-menu shortcut and one uninstall entry of VERSION in place and nothing
# else; the installed ordinex-convert.exe converts byte for byte and Ordinex.exe
# opens its window; a package of a higher version (made here from the same files)
# replaces it, leaving one entry; a lower one is refused; a silent removal leaves no
# file, shortcut or entry.
dist=$1 version=$2 source=$3
. "$(dirname "$0")/common.sh"
msi=$dist/Ordinex-$version-win32.msi
[ -f "$msi" ] || fail "no $msi"
files=$source/build-package/win32/msi
[ -f "$files/ordinex.ico" ] || fail "no $files (made by scripts/package.sh)"

# The higher and the lower version, one step away.
IFS=. read -r major minor patch <<<"$version"
higher=$major.$minor.$((patch + 1))
if ((patch > 0)); then lower=$major.$minor.$((patch - 1))
elif ((minor > 0)); then lower=$major.$((minor - 1)).99
else lower=$((major - 1)).99.99; fi
"$source/packaging/windows/make-msi.sh" "$higher" "$files" "$work/higher.msi"
"$source/packaging/windows/make-msi.sh" "$lower" "$files" "$work/lower.msi"

start_display
start_wine
c=$WINEPREFIX/drive_c
folder="$c/Program Files/Ordinex"
# Wine keeps a per-machine shortcut in the user's Start menu (Windows in the
# common one): either is taken.
menus=("$c/ProgramData/Microsoft/Windows/Start Menu/Programs" \
       "$c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
msiexec() { wine msiexec "$@" </dev/null; }
snapshot() { (cd "$c" && find . -path ./windows/Installer -prune -o -path ./users/*/Temp -prune -o -print | sort); }
# The uninstall entries named Ordinex, one "KEY<TAB>DisplayVersion" line each.
entries() {
  wine reg query "$uninstall" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY_/ { key = $0; name = ""; version = "" }
    $1 == "DisplayName" { name = substr($0, index($0, "REG_SZ") + 10) }
    $1 == "DisplayVersion" { version = $3 }
    /^$/ && name == "Ordinex" { print key "\t" version; name = "" }
    END { if (name == "Ordinex") print key "\t" version }'
}
value() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v v="$2" '$1 == v { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }'; }
shortcut() { for m in "${menus[@]}"; do [ -f "$m/Ordinex.lnk" ] && echo "$m/Ordinex.lnk"; done; true; }

before=$(snapshot)
msiexec /i "$msi" /qn || fail "the silent install failed"
for f in Ordinex.exe ordinex-convert.exe LICENSE.txt; do
  [ -f "$folder/$f" ] || fail "$f is not installed"
done
cmp "$folder/Ordinex.exe" "$files/Ordinex.exe" || fail "the installed Ordinex.exe differs from the released one"
[ "$(ls "$folder" | wc -l)" = 3 ] || fail "the install folder holds more: $(ls "$folder")"
link=$(shortcut)
[ -n "$link" ] || fail "no Start-menu shortcut Ordinex"
strings "$link" | grep -qF 'C:\Program Files\Ordinex\Ordinex.exe' || fail "the shortcut does not start the installed Ordinex.exe"
strings -el "$link" | grep -qi 'ordinex.ico' || fail "the shortcut has not the program's icon"
# Started in the user's Documents: the window's default names are relative.
msiinfo export "$msi" Shortcut | tr -d '\r' | awk -F'\t' '$1 == "StartMenuShortcut" { print $12 }' |
  grep -qx PersonalFolder || fail "the shortcut does not start in the user's Documents"
added=$(comm -13 <(echo "$before") <(snapshot))
unexpected=$(grep -v -e '^./Program Files/Ordinex' -e '/Start Menu/Programs/Ordinex.lnk$' <<<"$added" || true)
[ -z "$unexpected" ] || fail "the install wrote outside its folder and shortcut: $unexpected"

mapfile -t found < <(entries)
[ ${#found[@]} = 1 ] || fail "${#found[@]} uninstall entries named Ordinex: ${found[*]}"
key=${found[0]%%$'\t'*}
[ "${found[0]#*$'\t'}" = "$version" ] || fail "the uninstall entry's version: ${found[0]}"
[ "$(value "$key" Publisher)" = "The Ordinex developers" ] || fail "the uninstall entry names no publisher"
value "$key" UninstallString | grep -qi '^MsiExec.exe /X{' || fail "the uninstall entry has no uninstall action"
product=${key##*\\}
# The icon Apps and Features shows for an installer package: its ARPPRODUCTICON,
# registered with the product.
wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' |
  grep -F "ProductIcon" | grep -qF "$product\\ordinex.ico" || fail "no product icon registered for $product"

cp "$source/tests/fixtures/he.po" "$work/in.po"
(cd "$work" && wine 'C:\Program Files\Ordinex\ordinex-convert.exe' in.po out.po) || fail "the installed ordinex-convert.exe failed"
cmp "$work/out.po" "$source/tests/fixtures/expected/he.po" || fail "the installed ordinex-convert.exe converted differently"

wine 'C:\Program Files\Ordinex\Ordinex.exe' >/dev/null 2>&1 &
program=$!
cleanups+=("kill $program 2>/dev/null")
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ordinex$' | head -n1) || true
[ -n "$window" ] || fail "the installed Ordinex.exe showed no window"
xdotool mousemove --window "$window" 20 140 key Escape
for _ in $(seq 150); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program" 2>/dev/null; then fail "Ordinex.exe did not end on Esc"; fi

msiexec /i "$work/higher.msi" /qn || fail "the upgrade to $higher failed"
mapfile -t found < <(entries)
[ ${#found[@]} = 1 ] || fail "after the upgrade, ${#found[@]} uninstall entries: ${found[*]}"
[ "${found[0]#*$'\t'}" = "$higher" ] || fail "after the upgrade the entry is ${found[0]}"
[ -f "$folder/Ordinex.exe" ] && [ -f "$folder/ordinex-convert.exe" ] || fail "the upgrade lost the programs"
[ -n "$(shortcut)" ] || fail "the upgrade lost the shortcut"

# Refused by its launch condition: 1603, "fatal error during installation" (of
# which a POSIX exit status keeps the low byte).
status=0
msiexec /i "$work/lower.msi" /qn || status=$?
[ "$status" = $((1603 & 255)) ] || fail "the downgrade to $lower ended with status $status, not 1603"
mapfile -t found < <(entries)
[ ${#found[@]} = 1 ] && [ "${found[0]#*$'\t'}" = "$higher" ] || fail "after the refused downgrade: ${found[*]}"

msiexec /x "$work/higher.msi" /qn || fail "the silent removal failed"
[ ! -e "$folder" ] || fail "the removal left $(ls -A "$folder")"
[ -z "$(shortcut)" ] || fail "the removal left the shortcut"
[ -z "$(entries)" ] || fail "the removal left the uninstall entry: $(entries)"
left=$(comm -13 <(echo "$before") <(snapshot))
[ -z "$left" ] || fail "the removal left: $left"
echo passed
