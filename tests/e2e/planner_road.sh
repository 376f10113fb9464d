#!/usr/bin/env bash
# A planner's whole road through the real program, in a fresh start directory: the
# start-up questions, a project title and start date, three jobs typed into the job form
# with their lengths, a direct cost and prerequisites, the chart they give, Save under a
# new name, Exit; then a second run that loads the project, prints the tabular report to
# a text file, exports the DIF data, saves again over the first version (which becomes
# the backup) and exits.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"
unset NO_COLOR  # the colour-monitor question is asked only on a terminal with colours

START="$E2E_DIR/start"
mkdir "$START"
readonly RECORD_SIZE=556

# keys KEY...: sends key names (Enter, Down, Space, ...) and single characters.
keys() {
  e2e_tmux send-keys -t "$E2E_TARGET" "$@"
}

# type_text TEXT: types TEXT as it stands, then Enter.
type_text() {
  e2e_tmux send-keys -t "$E2E_TARGET" -l "$1"
  keys Enter
}

# wait_line ROW TEXT: waits until the whole row reads TEXT (blanks to column 79).
wait_line() {
  e2e_wait_for 0 "$1" "$(printf '%-80s' "$2")"
}

# chart_line NUMBER NAME BAR: a chart row as the time schedule screen draws it: number,
# name, the bar from column 17 and the number again at column 77.
chart_line() {
  printf '%3s %-12s %-60s%3s' "$1" "$2" "$3" "$1"
}

# file_size FILE: the size of FILE in bytes.
file_size() {
  stat -c %s "$1"
}

# expect_size FILE BYTES
expect_size() {
  [[ -f "$1" ]] || e2e_fail "$(basename "$1") was not written"
  local size
  size=$(file_size "$1")
  [[ "$size" == "$2" ]] || e2e_fail "$(basename "$1") holds $size bytes, not $2"
}

# expect_exit: waits for the program of the window E2E_TARGET to end with status 0.
expect_exit() {
  local status
  status=$(e2e_exit_status)
  [[ "$status" == 0 ]] || e2e_fail "ztk ended with status $status"
}

# add_job REFERENCE-KEYS NAME LENGTH [PREREQS [COST]]: Add on the time schedule screen
# with the reference keys given, then the job form's fields as a user types them.
add_job() {
  local reference=$1 name=$2 length=$3 prereqs=${4:-} cost=${5:-}
  keys A
  e2e_wait_for 0 20 "Add after job"
  if [[ -n "$reference" ]]; then
    keys J
    e2e_wait_for 0 20 "Add before or after what other job?"
    type_text "$reference"
    e2e_wait_for 0 20 "Add before or after job $reference"
  fi
  keys A  # After
  e2e_wait_for 0 20 "Name of the job"
  e2e_wait_for 62 20 "Working on job"
  keys N
  e2e_wait_for 0 20 "Enter a string of up to 30 characters"
  type_text "$name"
  e2e_wait_for 0 20 "Job length in integer Days"
  keys J
  e2e_wait_for 0 20 "Enter an integer number of Days"
  type_text "$length"
  e2e_wait_for 0 20 "Other jobs that must be completed first"
  if [[ -n "$prereqs" ]]; then
    keys P
    e2e_wait_for 0 20 "Enter job numbers separated by commas"
    type_text "$prereqs"
    e2e_wait_for 0 20 "Can't start until after this date"
  fi
  if [[ -n "$cost" ]]; then
    keys C
    e2e_wait_for 0 20 "Enter the job cost in K$"
    type_text "$cost"
    e2e_wait_for 0 20 "Manpower level in each skill category"
  fi
  keys A  # Accept
  e2e_wait_for 0 20 "Add a new job to the list"
}

# ------------------------------------------------------------------------------------
# The first run: start-up, the project, Save as ROAD, Exit.

e2e_start "$START" "$ZTK"
e2e_wait_for 28 0 "Z e n t r o v a"
e2e_wait_for 0 20 "Are you using a color monitor?"
keys n
e2e_wait_for 0 20 "Proceed with date and name as shown"
keys R
e2e_wait_for 0 20 "Enter a string of up to"
type_text "Planner"
e2e_wait_for 0 10 "Reporter=Planner"
keys P
e2e_wait_for 30 0 "Zentrova Main Menu"

# Modify -> Descrip: the title and a start date, a Monday years away from the default
# holidays (which follow today's date), so that the chart and the report dates are the
# same on every day the test runs.
keys M
e2e_wait_for 34 0 "Modify Menu"
keys D
e2e_wait_for 0 1 "Project Description:"
keys P
e2e_wait_for 0 20 "Enter a string of up to 30 characters"
type_text "Road Test"
e2e_wait_for 0 2 "   Title=Road Test"
keys S
e2e_wait_for 0 20 "Enter a date in the form"
type_text "3/2/87"
e2e_wait_for 0 5 "   Start= 3/ 2/87   Mon Mar 2"
keys Q
e2e_wait_for 34 0 "Modify Menu"

# Schedule: Design (5 days) first; Build (3 days, a direct cost of 12) in front of it
# without prerequisites; Test (2 days) after Design, needing Design and Build.
keys S
e2e_wait_for 0 0 "Project Schedule"
e2e_wait_for 0 2 "Job Description    0  1  2  3  4  5  6  7  8  9 10"
add_job "" Design 5
wait_line 3 "$(chart_line 1 Design "O==============X")"
add_job 0 Build 3 "" 12
add_job 1 Test 2 "1,2"

e2e_wait_for 0 0 "Project Schedule Mar"
wait_line 1 "----------------   2  3  4  5  6  9 10 11 12 13 16 17 18 19 20 23 24 25 26 27"
wait_line 3 "$(chart_line 2 Build "O-------->.....>")"
wait_line 4 "$(chart_line 1 Design "O==============>")"
wait_line 5 "$(chart_line 3 Test "               >=====X")"
wait_line 6 ""

keys Q
e2e_wait_for 34 0 "Modify Menu"
keys Q
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_wait_for 0 9 "   Title= Road Test"
e2e_wait_for 0 13 " Changed= Yes"
e2e_wait_for 0 14 "    Size= 3 jobs"

keys S
e2e_wait_for 0 0 "Pick the file you want to save to"
e2e_wait_for 0 6 "* [New name]"
keys Enter
e2e_wait_for 0 20 "Enter new file name  (ESC to cancel)"
type_text ROAD
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_wait_for 0 10 "    Rev#= 1"
e2e_wait_for 0 11 "    File= ROAD.DAT"
e2e_wait_for 0 13 " Changed= No"

keys E
expect_exit

# The header record and one record for the three jobs; no backup of a first save.
expect_size "$START/ROAD.DAT" $((2 * RECORD_SIZE))
[[ ! -e "$START/ROAD.BAK" ]] || e2e_fail "a first save left ROAD.BAK"
[[ -f "$START/ZENTROV.WRK" ]] || e2e_fail "Exit did not write ZENTROV.WRK"
cp "$START/ROAD.DAT" "$E2E_DIR/first.DAT"

# ------------------------------------------------------------------------------------
# The second run: Load ROAD, the tabular report to a text file, the DIF data, Save
# again, Exit.

# A new window starts in the directory of the tmux command that opens it.
cd "$START"
e2e_window again "$ZTK"
E2E_TARGET=e2e:again
e2e_wait_for 28 0 "Z e n t r o v a"
e2e_wait_for 0 20 "Proceed with date and name as shown"
e2e_wait_for 0 10 "Reporter=Planner"
keys P
e2e_wait_for 30 0 "Zentrova Main Menu"

keys L
e2e_wait_for 0 0 "Pick the file you want to load"
e2e_wait_for 0 6 "* ROAD.DAT"
keys Enter
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_wait_for 0 5 "    Room= 297 more jobs"
e2e_wait_for 0 9 "   Title= Road Test"
e2e_wait_for 0 10 "    Rev#= 1"
e2e_wait_for 0 11 "    File= ROAD.DAT"
e2e_wait_for 0 13 " Changed= No"
e2e_wait_for 0 14 "    Size= 3 jobs"

# Reports -> Printsetup: reports go to ROADTAB.TXT.
keys R
e2e_wait_for 34 0 "Reports Menu"
keys P
e2e_wait_for 0 0 "Printer Setup:"
keys F
e2e_wait_for 0 20 "Send reports to what file?  (ESC to cancel)"
type_text ROADTAB
e2e_wait_for 0 2 "            File name=ROADTAB.TXT"
keys Q
e2e_wait_for 34 0 "Reports Menu"

# Table with the length, slack and prerequisite columns added, printed without preview.
keys T
e2e_wait_for 0 0 "Table Report Options:"
keys C
e2e_wait_for 0 0 "Select the table's columns"
keys Down Down Space                         # Job length
keys Down Down Down Down Down Down Down Space # Slack time
keys Down Down Down Space                    # Prerequisites
e2e_wait_for 0 3 "Width must be less than 79, Total=70"
keys Enter
e2e_wait_for 0 0 "Table Report Options:"
keys P
e2e_wait_for 0 20 "Do you want to preview on the screen?"
keys n
e2e_wait_for 34 0 "Reports Menu"
e2e_wait_for 0 20 "Tabular job report"

table="$START/ROADTAB.TXT"
[[ -f "$table" ]] || e2e_fail "the table report did not reach ROADTAB.TXT"
[[ "$(file_size "$table")" -gt 0 ]] || e2e_fail "ROADTAB.TXT is empty"
# One page of 66 lines, each ended with CR LF.
lines=$(wc -l <"$table")
[[ "$lines" == 66 ]] || e2e_fail "ROADTAB.TXT has $lines lines, not 66"
crlf=$(grep -c $'\r$' "$table")
[[ "$crlf" == 66 ]] || e2e_fail "only $crlf lines of ROADTAB.TXT end with CR LF"
tr -d '\r' <"$table" | sed 's/ *$//' >"$E2E_DIR/table"
expect_table_line() {
  grep -qxF -- "$1" "$E2E_DIR/table" || {
    cat "$E2E_DIR/table" >&2
    e2e_fail "ROADTAB.TXT lacks the line \"$1\""
  }
}
expect_table_line "                              TABULAR JOB REPORT"
expect_table_line "                                   Road Test"
expect_table_line "                              Prepared by Planner"
grep -qE '^ +Revision 1, [ 0-9]{2}/[ 0-9]{2}/[0-9]{2}, File ROAD\.DAT$' "$E2E_DIR/table" ||
  e2e_fail "ROADTAB.TXT lacks the revision line"
expect_table_line "            JOB WORK   SLACK    PREREQUISITES"
expect_table_line "JOB NAME   LENG DONE  TOT FREE     1   2   3   4   5   6   7   8   9"
expect_table_line "  2 Build     3    0    2    2"
expect_table_line "  1 Design    5    0    0    0"
expect_table_line "  3 Test      2    0    0    0     1   2"
expect_table_line "Sorting order is Current order"
expect_table_line "                                     -1-"
# The jobs in list order, each once.
order=$(grep -E '^  [0-9] ' "$E2E_DIR/table" | cut -c 1-3 | tr -d ' ' | paste -sd ' ')
[[ "$order" == "2 1 3" ]] || e2e_fail "the table lists the jobs as \"$order\""

# DIF data into the default ROAD.DIF.
keys D
e2e_wait_for 0 0 "Dif data Report Options:"
e2e_wait_for 0 6 " DIF file name=ROAD.DIF"
keys P
e2e_wait_for 34 0 "Reports Menu"
e2e_wait_for 0 20 "Project data in DIF format"
dif="$START/ROAD.DIF"
[[ -f "$dif" ]] || e2e_fail "no ROAD.DIF was written"
# The header, the three vectors (direct cost, total cost, the days) over the eight days
# 0 to 7, and the first tuple: Build's cost of 12 thousand on day 0.
expected_head=$'TABLE\r\n0,1\r\n"Road Test"\r\nVECTORS\r\n0,3\r\n""\r\nTUPLES\r\n0,8\r\n""\r\n'
expected_head+=$'LABEL\r\n1,1\r\n"Project direct cost"\r\nLABEL\r\n2,1\r\n"Project total cost"\r\n'
expected_head+=$'LABEL\r\n3,1\r\n"Days"\r\nDATA\r\n0,0\r\n""\r\n'
expected_head+=$'-1,0\r\nBOT\r\n0,12000\r\nV\r\n0,12000.0\r\nV\r\n0,0\r\nV\r\n'
printf '%s' "$expected_head" >"$E2E_DIR/dif_head"
cmp -s -n "$(file_size "$E2E_DIR/dif_head")" "$E2E_DIR/dif_head" "$dif" || {
  cat -A "$dif" | head -40 >&2
  e2e_fail "ROAD.DIF does not begin as expected"
}
[[ "$(tail -c 11 "$dif" | od -An -c | tr -s ' ')" == " - 1 , 0 \r \n E O D \r \n" ]] ||
  e2e_fail "ROAD.DIF does not end with EOD"
tuples=$(grep -c '^BOT' "$dif")
[[ "$tuples" == 8 ]] || e2e_fail "ROAD.DIF holds $tuples tuples, not 8"

# Save again: the unchanged project needs a yes, and the first version becomes the backup.
keys Q
e2e_wait_for 30 0 "Zentrova Main Menu"
keys S
e2e_wait_for 0 20 "Do you want to save anyway?"
keys y
e2e_wait_for 0 0 "Pick the file you want to save to"
e2e_wait_for 0 6 "* ROAD.DAT"
keys Enter
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_wait_for 0 20 "Save the project in memory onto disk"
e2e_wait_for 0 10 "    Rev#= 1"
expect_size "$START/ROAD.BAK" $((2 * RECORD_SIZE))
cmp -s "$START/ROAD.BAK" "$E2E_DIR/first.DAT" || e2e_fail "ROAD.BAK is not the first version"
expect_size "$START/ROAD.DAT" $((2 * RECORD_SIZE))

keys E
expect_exit
echo "PASS"
