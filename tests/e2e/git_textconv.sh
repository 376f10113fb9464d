#!/usr/bin/env bash
# Plans kept in git as the README shows: with `*.DAT diff=ztk` in .gitattributes and
# `ztk export json` as the textconv of that diff driver, real git shows a job renamed in
# the project text form and read back with `ztk import json` as one changed line, in
# `git diff` and in `git log -p` alike. The text form goes back to the same file bytes.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"
e2e_need_helper
command -v git >/dev/null || e2e_fail "git is not installed"

REPO="$E2E_DIR/plans"
mkdir -p "$REPO"
unset TERM
# A git of its own: no settings of the machine or the user.
export HOME="$E2E_DIR" GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=Ann GIT_AUTHOR_EMAIL=ann@example.org
export GIT_COMMITTER_NAME=Ann GIT_COMMITTER_EMAIL=ann@example.org
cd "$REPO"
"$HELPER" project CHART.DAT 12 || e2e_fail "the helper wrote no project"
git init -q .
printf '*.DAT diff=ztk\n*.BAK binary\n' >.gitattributes
git config diff.ztk.textconv "$ZTK export json"
git add .gitattributes CHART.DAT
git commit -qm "The chart"

# The text form, read back, gives the same file but for the two flags a writer records
# and a reader ignores (bytes 347 and 348, counted from 1): the helper wrote a project
# changed and not loaded, the import writes it loaded and unchanged.
"$ZTK" export json -o "$E2E_DIR/chart.json" CHART.DAT || e2e_fail "export json failed"
"$ZTK" import json "$E2E_DIR/chart.json" -o "$E2E_DIR/SAME.DAT" ||
  e2e_fail "import json failed"
differing=$(cmp -l CHART.DAT "$E2E_DIR/SAME.DAT" | awk '$1 != 347 && $1 != 348' || true)
[[ -z "$differing" && $(stat -c %s CHART.DAT) == $(stat -c %s "$E2E_DIR/SAME.DAT") ]] ||
  e2e_fail "the text form did not give the same file: $differing"

# One job renamed in the text, as a script would.
grep -q '"name": "Job 7"' "$E2E_DIR/chart.json" || e2e_fail "no job 7 in the text form"
sed 's/"name": "Job 7"/"name": "Walls, north side"/' "$E2E_DIR/chart.json" >"$E2E_DIR/renamed.json"
"$ZTK" import json "$E2E_DIR/renamed.json" -o CHART.DAT --force 2>"$E2E_DIR/stderr" ||
  e2e_fail "import json --force failed: $(cat "$E2E_DIR/stderr")"

# changed_lines: the lines a diff adds and removes, without its file headers.
changed_lines() {
  grep -E '^[-+]' | grep -vE '^(\+\+\+|---) '
}
git diff CHART.DAT | changed_lines >"$E2E_DIR/diff"
[[ "$(wc -l <"$E2E_DIR/diff")" == 2 ]] || e2e_fail "git diff changed: $(cat "$E2E_DIR/diff")"
grep -q '^-    {"number": 7, "name": "Job 7",' "$E2E_DIR/diff" ||
  e2e_fail "git diff removed no job 7 line: $(cat "$E2E_DIR/diff")"
grep -q '^+    {"number": 7, "name": "Walls, north side",' "$E2E_DIR/diff" ||
  e2e_fail "git diff added no renamed job 7: $(cat "$E2E_DIR/diff")"

git commit -qam "Job 7 renamed"
git log -p -1 CHART.DAT | changed_lines >"$E2E_DIR/log"
cmp -s "$E2E_DIR/diff" "$E2E_DIR/log" || e2e_fail "git log -p showed: $(cat "$E2E_DIR/log")"
