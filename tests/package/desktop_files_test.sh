#!/usr/bin/env bash
# desktop_files_test.sh DESKTOP METAINFO VERSION: the desktop entry passes
# desktop-file-validate, the metainfo appstreamcli's validation, and the
# metainfo's newest release is VERSION, with a date and its notes.
set -euo pipefail
fail() { echo "FAILED: $*" >&2; exit 1; }
desktop-file-validate "$1" || fail "desktop-file-validate refuses $1"
appstreamcli validate --no-net --pedantic --explain "$2" || fail "appstreamcli refuses $2"
release=$(grep -m1 '<release ' "$2")
[[ $release =~ version=\"$3\"\ date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\" ]] || fail "the first release is not $3 with a date: $release"
grep -q '<li>' "$2" || fail "the release has no notes"
grep -q '<project_license>MIT</project_license>' "$2" || fail "no MIT project licence"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$2" || fail "no CC0-1.0 metadata licence"
echo passed
