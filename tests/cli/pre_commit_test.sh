#!/usr/bin/env bash
# pre_commit_test.sh ORDINEX_CONVERT SOURCE_DIR: the commit hooks a project puts
# ordinex-convert --check in refuse a commit whose staged catalogues are not
# converted, and take one whose are, judging the text as staged. Each case runs
# with each way of hooking it in: the pre-commit framework on this tree's
# .pre-commit-hooks.yaml (from a local clone, so no network), the framework's
# repo: local hook as the README gives it, and the plain git hook of examples/.
set -euo pipefail
convert=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") source=$2
command -v pre-commit >/dev/null || { echo "pre-commit is not installed (scripts/install-deps.sh installs it)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/home"
ln -s "$convert" "$work/bin/ordinex-convert"
export PATH=$work/bin:$PATH HOME=$work/home PRE_COMMIT_HOME=$work/pre-commit-cache
export GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.org
export GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=test@example.org
git config --global init.defaultBranch main
git config --global advice.detachedHead false

# The hooks repository: this tree's hook definition, committed as a project would tag it.
hooks=$work/hooks
mkdir "$hooks"
cp "$source/.pre-commit-hooks.yaml" "$hooks/"
git -C "$hooks" init -q
git -C "$hooks" add .pre-commit-hooks.yaml
git -C "$hooks" commit -q -m hooks
rev=$(git -C "$hooks" rev-parse HEAD)

unconverted='#, c-format
msgid "%s: failed to unlock %s\n"
msgstr "%s: Entsperren von %s fehlgeschlagen\n"
'
printf '%s' "$unconverted" > "$work/unconverted.po"
"$convert" "$work/unconverted.po" "$work/converted.po"

# The README's hook for the framework, with ordinex-convert from the PATH.
local_config='repos:
  - repo: local
    hooks:
      - id: ordinex-check
        name: ordinex-convert --check
        entry: ordinex-convert --check
        language: system
        files: \.po$'

failures=0
fail() { echo "FAILED [$hook_kind/$case_name]: $*"; failures=$((failures + 1)); }

new_project() { # new_project HOOK_KIND -> a fresh repository in $project with the hook installed
  project=$work/project-$hook_kind-$case_name
  mkdir -p "$project/po"
  git -C "$project" init -q
  case $1 in
    framework-clone)
      printf 'repos:\n  - repo: %s\n    rev: %s\n    hooks:\n      - id: ordinex-check\n' "$hooks" "$rev" \
        > "$project/.pre-commit-config.yaml"
      ;;
    framework-local)
      printf '%s\n' "$local_config" > "$project/.pre-commit-config.yaml"
      ;;
    git-hook)
      cp "$source/examples/pre-commit" "$project/.git/hooks/pre-commit"
      ;;
  esac
  if [ "$1" != git-hook ]; then
    git -C "$project" add .pre-commit-config.yaml
    (cd "$project" && pre-commit install >/dev/null)
  fi
}

commit() { # commit -> the status of git commit; its output in $work/out
  local status=0
  (cd "$project" && git commit -q -m change) > "$work/out" 2>&1 || status=$?
  return $status
}

expect_refused() {
  if commit; then fail "the commit was taken"; cat "$work/out"; return; fi
  grep -q "de.po: not converted" "$work/out" || { fail "no finding for po/de.po"; cat "$work/out"; }
  if git -C "$project" rev-parse -q --verify HEAD >/dev/null; then fail "a commit was made"; fi
}

expect_taken() {
  commit || { fail "the commit was refused"; cat "$work/out"; return; }
  git -C "$project" rev-parse -q --verify HEAD >/dev/null || fail "no commit was made"
}

# NAME STAGED WORKING_COPY EXPECTED: the catalogue po/de.po as staged, then as
# left in the working tree (- for the staged text), and whether the commit is taken.
# The staged text is judged: a converted working copy does not let an unconverted
# staged text through, and an unconverted one does not stop a converted staged text.
cases='unconverted        unconverted -           refused
converted          converted   -           taken
staged-unconverted unconverted converted   refused
staged-converted   converted   unconverted taken'

for hook_kind in framework-clone framework-local git-hook; do
  while read -r case_name staged working expected <&3; do
    new_project $hook_kind
    cp "$work/$staged.po" "$project/po/de.po"
    git -C "$project" add po/de.po
    [ "$working" = - ] || cp "$work/$working.po" "$project/po/de.po"
    expect_$expected
    [ "$working" = - ] || cmp -s "$work/$working.po" "$project/po/de.po" || fail "the working copy was changed"
    if [ "$expected" = taken ]; then
      git -C "$project" show HEAD:po/de.po | cmp -s "$work/$staged.po" - || fail "the commit does not hold the staged text"
    fi
  done 3<<< "$cases"

  # Only catalogues are checked: a name with spaces in a folder of its own too.
  case_name=other-files
  new_project $hook_kind
  mkdir -p "$project/po/pt BR"
  cp "$work/unconverted.po" "$project/notes.txt"
  cp "$work/converted.po" "$project/po/pt BR/a b.po"
  git -C "$project" add notes.txt "po/pt BR/a b.po"
  expect_taken
  cp "$work/unconverted.po" "$project/po/pt BR/a b.po"
  git -C "$project" add "po/pt BR/a b.po"
  if commit; then fail "an unconverted catalogue whose name has spaces was taken"; fi
  grep -q "a b.po: not converted" "$work/out" || { fail "no finding for po/pt BR/a b.po"; cat "$work/out"; }
done

# The README shows both hooks: what it shows must be what was tried here.
while IFS= read -r line; do
  grep -qxF "    $line" "$source/README.md" || { echo "FAILED: README.md lacks the hook's line: $line"; failures=$((failures + 1)); }
done < <(grep -v '^$' "$source/examples/pre-commit"; printf '%s\n' "$local_config")

[ $failures -eq 0 ] || exit 1
echo "every hook refused the unconverted staged catalogues and took the converted ones"
