#!/usr/bin/env bash
# A plan of another tool named on the command line of the real program: ztk plan.xml
# imports it into PLAN.DAT beside it, prints the import's notes (on the terminal again
# once the program has ended) and starts on the project as ztk PLAN.DAT does; ztk
# JOBS.CSV alike. Named again, the plan is refused with the ztk import command that
# gives it a free name, and the project file is left as it was.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"

WORK="$E2E_DIR/work"
mkdir -p "$WORK/plans"
cat >"$WORK/plans/plan.xml" <<'XML'
<?xml version="1.0"?>
<Project xmlns="http://schemas.microsoft.com/project">
<Title>Shed</Title><StartDate>2027-03-01T08:00:00</StartDate>
<Tasks>
<Task><UID>1</UID><ID>1</ID><Name>Base</Name><Duration>PT16H0M0S</Duration></Task>
<Task><UID>2</UID><ID>2</ID><Name>Walls</Name><Duration>PT16H0M0S</Duration>
<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>3</Type></PredecessorLink></Task>
</Tasks></Project>
XML
printf 'Number;Name;Length;Prerequisites\r\n1;Dig;3;\r\n2;Wall;2;1\r\n3;Roof;1;1,2\r\n' \
  >"$WORK/plans/JOBS.CSV"

# screen: the whole screen of the window as text.
screen() {
  e2e_tmux capture-pane -p -t "$E2E_TARGET"
}

# ztk_window NAME ARGUMENT...: the program in a window of its own.
ztk_window() {
  e2e_window "$1" "$ZTK" "${@:2}"
  E2E_TARGET=e2e:$1
}

# --- ztk plan.xml: imported, its notes printed, and the project loaded.
cd "$WORK"
e2e_start "$WORK" sleep 600
ztk_window plan plans/plan.xml
e2e_to_main_menu
e2e_wait_for 0 9 "   Title= Shed"
e2e_wait_for 0 11 "    File= PLAN.DAT"
e2e_wait_for 0 14 "    Size= 2 jobs"
e2e_keys E
[[ "$(e2e_exit_status)" == 0 ]] || e2e_fail "ztk plan.xml did not end well"
[[ -f "$WORK/plans/PLAN.DAT" ]] || e2e_fail "no PLAN.DAT beside the plan"
[[ -f "$WORK/plans/ZENTROV.WRK" ]] || e2e_fail "the program did not work beside the plan"
# What the program printed before it took the terminal is on the screen again, but for
# its top row, which the window loses once the program has ended (as it does for any
# program whose exit status the test records): the note's second row, and the summary.
screen | grep -qx 'finish-to-start' || e2e_fail "the note was not printed: $(screen)"
screen | grep -qF 'plans/plan.xml: 2 jobs, 1 link, 0 skills' ||
  e2e_fail "the summary was not printed: $(screen)"
screen | grep -qF "ztk: 'plans/plan.xml' imported into plans/PLAN.DAT" ||
  e2e_fail "the import was not named: $(screen)"

# --- Again: PLAN.DAT exists, so nothing is written and the free name is given.
before=$(cksum <"$WORK/plans/PLAN.DAT")
ztk_window again plans/plan.xml
[[ "$(e2e_exit_status)" == 1 ]] || e2e_fail "ztk plan.xml over PLAN.DAT did not fail"
screen | grep -qF "ztk import mspdi 'plans/plan.xml' -o 'plans/PLAN1.DAT'" ||
  e2e_fail "no free name was given: $(screen)"
[[ "$(cksum <"$WORK/plans/PLAN.DAT")" == "$before" ]] || e2e_fail "PLAN.DAT was changed"

# --- ztk JOBS.CSV: a spreadsheet's table of three jobs.
ztk_window jobs plans/JOBS.CSV
e2e_wait_for 0 21 "Proceed"
e2e_keys Enter
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_wait_for 0 11 "    File= JOBS.DAT"
e2e_wait_for 0 14 "    Size= 3 jobs"
e2e_keys E
[[ "$(e2e_exit_status)" == 0 ]] || e2e_fail "ztk JOBS.CSV did not end well"
[[ "$(ls "$WORK/plans" | sort | tr '\n' ' ')" == "JOBS.CSV JOBS.DAT PLAN.DAT ZENTROV.WRK plan.xml " ]] ||
  e2e_fail "the plans' directory holds $(ls "$WORK/plans")"
echo "PASS"
