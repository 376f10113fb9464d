#!/usr/bin/env bash
# The real program's command line: --help, --version and faulty arguments answer without
# a terminal; a directory or a project file named on the command line is where the
# program works, as if it had been started there, and the project file is loaded once
# the start-up form is left.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"
e2e_need_helper

WORK="$E2E_DIR/work"
mkdir -p "$WORK/here" "$WORK/plans" "$WORK/project"
cd "$WORK/here"
(cd "$WORK/project" && "$HELPER" project CHART.DAT 12 && mv CHART.DAT chart.dat) ||
  e2e_fail "the helper wrote no project"
printf 'not a project' >"$WORK/project/BAD.DAT"
printf 'notes\n' >"$WORK/project/notes.txt"

# run_without_terminal EXPECTED_STATUS ARGUMENT...: runs the program with no terminal,
# its output in $E2E_DIR/out and $E2E_DIR/err.
run_without_terminal() {
  local expected=$1 status=0
  shift
  "$ZTK" "$@" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
  [[ "$status" == "$expected" ]] ||
    e2e_fail "ztk $* ended with $status, not $expected: $(cat "$E2E_DIR/err")"
}

# --- Without a terminal.
run_without_terminal 0 --help
head -n 1 "$E2E_DIR/out" | grep -qx 'Usage: ztk \[DIRECTORY | FILE.DAT | PLAN.XML | JOBS.CSV\]' ||
  e2e_fail "--help wrote: $(cat "$E2E_DIR/out")"
[[ ! -s "$E2E_DIR/err" ]] || e2e_fail "--help wrote to stderr"
run_without_terminal 0 --version
[[ "$(cat "$E2E_DIR/out")" == "Zentrova Version 1.20" ]] ||
  e2e_fail "--version wrote: $(cat "$E2E_DIR/out")"
run_without_terminal 2 --colour
[[ "$(cat "$E2E_DIR/err")" == "ztk: unknown option '--colour'
Try 'ztk --help' for more information." ]] || e2e_fail "a bad option gave: $(cat "$E2E_DIR/err")"
[[ ! -s "$E2E_DIR/out" ]] || e2e_fail "a bad option wrote to stdout"

for argument in "$WORK/nowhere" "$WORK/project/notes.txt" "$WORK/project/MISSING.DAT"; do
  run_without_terminal 2 "$argument"
  grep -qF "'$argument'" "$E2E_DIR/err" || e2e_fail "the message does not name $argument"
done
run_without_terminal 2 "$WORK/plans" extra
# A start needs the terminal, wherever it is.
for argument in "$WORK/plans" "$WORK/project/chart.dat"; do
  run_without_terminal 1 "$argument"
  grep -qF "must be a terminal" "$E2E_DIR/err" || e2e_fail "ztk $argument said: $(cat "$E2E_DIR/err")"
done
[[ -z "$(find "$WORK" -name ZENTROV.WRK)" ]] || e2e_fail "a settings file was written"

# exit_ztk: Exit from the main menu, and the program ends well.
exit_ztk() {
  e2e_keys E
  [[ "$(e2e_exit_status)" == 0 ]] || e2e_fail "ztk did not end well"
}

# --- A directory: the settings file is kept there, the data path is its root.
e2e_start "$WORK/here" sleep 600
e2e_window directory "$ZTK" ../plans
E2E_TARGET=e2e:directory
e2e_to_main_menu
e2e_wait_for 0 12 "    Path= B:\\"
exit_ztk
[[ -f "$WORK/plans/ZENTROV.WRK" ]] || e2e_fail "no settings file in the directory"
[[ ! -e "$WORK/here/ZENTROV.WRK" ]] || e2e_fail "a settings file in the current directory"

# --- A project file, named in lower case: loaded once the start-up form is left.
e2e_window file "$ZTK" ../project/chart.dat
E2E_TARGET=e2e:file
e2e_wait_for 28 0 "Z e n t r o v a"
e2e_keys Escape
e2e_wait_for 0 21 "Proceed"
e2e_wait_for 0 9 "   Today="  # the start-up form, not yet the project
e2e_keys Enter
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_wait_for 0 9 "   Title= Chart"
e2e_wait_for 0 11 "    File= CHART.DAT"
e2e_wait_for 0 14 "    Size= 12 jobs"
exit_ztk
[[ -f "$WORK/project/ZENTROV.WRK" ]] || e2e_fail "no settings file beside the project file"

# --- A file that holds no project: Load's error at the main menu, the memory cleared.
e2e_window bad "$ZTK" "$WORK/project/BAD.DAT"
E2E_TARGET=e2e:bad
e2e_wait_for 28 0 "Z e n t r o v a"
e2e_wait_for 0 21 "Proceed"
e2e_keys Enter
e2e_wait_for 0 23 "E14-Bad input format"
e2e_keys Space
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_wait_for 0 4 "  Memory= Cleared"
exit_ztk
echo "PASS"
