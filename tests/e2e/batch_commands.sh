#!/usr/bin/env bash
# The real program's batch commands without a terminal: a report and every export of a
# project file go to stdout or to a new file alike, a file that is not a project gives
# its message and status 1, and nothing else is written in the project's directory.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"
e2e_need_helper

PLANS="$E2E_DIR/plans"
OUT="$E2E_DIR/out"
mkdir -p "$PLANS" "$OUT"
(cd "$PLANS" && "$HELPER" project CHART.DAT 12 && mv CHART.DAT chart.dat) ||
  e2e_fail "the helper wrote no project"
printf 'not a project' >"$PLANS/BAD.DAT"
unset TERM

# run EXPECTED_STATUS ARGUMENT...: the program without a terminal, its output in
# $OUT/stdout and $OUT/stderr.
run() {
  local expected=$1 status=0
  shift
  "$ZTK" "$@" </dev/null >"$OUT/stdout" 2>"$OUT/stderr" || status=$?
  [[ "$status" == "$expected" ]] ||
    e2e_fail "ztk $* ended with $status, not $expected: $(cat "$OUT/stderr")"
}

run 0 report table --columns 1,2,3,5 "$PLANS/chart.dat"
grep -q 'TABULAR JOB REPORT' "$OUT/stdout" || e2e_fail "no table on stdout"
grep -q 'File CHART.DAT' "$OUT/stdout" || e2e_fail "the revision line names no file"
[[ ! -s "$OUT/stderr" ]] || e2e_fail "the report wrote to stderr"
cp "$OUT/stdout" "$OUT/table.stdout"
run 0 report table --columns 1,2,3,5 -o "$OUT/table.txt" "$PLANS/chart.dat"
cmp -s "$OUT/table.stdout" "$OUT/table.txt" || e2e_fail "-o wrote other bytes than stdout"
run 1 report table -o "$OUT/table.txt" "$PLANS/chart.dat"
grep -q 'E11-Output file already exists' "$OUT/stderr" || e2e_fail "an existing file was not refused"
cmp -s "$OUT/table.stdout" "$OUT/table.txt" || e2e_fail "the existing file was changed"

for format in dif csv tjp mspdi; do
  run 0 export "$format" -o "$OUT/chart.$format" "$PLANS/chart.dat"
  [[ -s "$OUT/chart.$format" ]] || e2e_fail "export $format wrote nothing"
done
head -n 1 "$OUT/chart.csv" | grep -q '^Number,Name,Length,Prerequisites,' ||
  e2e_fail "the CSV header is $(head -n 1 "$OUT/chart.csv")"
xmllint --noout "$OUT/chart.mspdi" || e2e_fail "the MSPDI export is not well-formed"

run 1 export csv "$PLANS/BAD.DAT"
[[ "$(cat "$OUT/stderr")" == "ztk: $PLANS/BAD.DAT: E14-Bad input format" ]] ||
  e2e_fail "a bad file gave: $(cat "$OUT/stderr")"
[[ ! -s "$OUT/stdout" ]] || e2e_fail "a bad file wrote to stdout"
run 2 export xls "$PLANS/chart.dat"
[[ ! -s "$OUT/stdout" ]] || e2e_fail "an unknown format wrote to stdout"

[[ "$(ls "$PLANS")" == "BAD.DAT
chart.dat" ]] || e2e_fail "the project's directory holds $(ls "$PLANS")"
