#!/usr/bin/env bash
# The real program in surroundings that try it: a second run in the directory of a first
# says so and ends without touching its terminal; the signals that ask a program to end
# keep the unsaved work as a termination request does, and a broken pipe is no end; a
# settings file that is a pipe does not hold up the start; a save beyond the largest file
# the program may write is a full disk, and the file saved before stays as it was; a
# termination request while a report waits on a slow printer is carried out at once.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"
e2e_need_helper

WORK="$E2E_DIR/work"
mkdir "$WORK"
cd "$WORK"
e2e_start "$WORK" sleep 600

# --- A second run in the same directory.
e2e_window first "$ZTK"
E2E_TARGET=e2e:first
e2e_to_main_menu
first=$(e2e_pid first)
e2e_window second bash -c "exec '$ZTK' 2>'$E2E_DIR/second.err'"
E2E_TARGET=e2e:second
status=$(e2e_exit_status)
[[ "$status" == 1 ]] || e2e_fail "the second run ended with status $status"
grep -q "is in use by another run of ztk (process $first)" "$E2E_DIR/second.err" ||
  e2e_fail "the second run said: $(cat "$E2E_DIR/second.err")"
for row in $(seq 0 20); do
  [[ -z "$(e2e_row "$row" | tr -d ' ')" ]] || e2e_fail "the second run drew on its terminal"
done
E2E_TARGET=e2e:first

# --- Signals: a broken pipe is ignored; the others that ask for an end keep the work.
e2e_change_title Pipe
kill -PIPE "$first"
sleep 0.5
e2e_running "$first" || e2e_fail "SIGPIPE ended the program"
kill -USR1 "$first"
status=$(e2e_exit_status)
[[ "$status" == $((128 + 10)) ]] || e2e_fail "after SIGUSR1 ztk ended with status $status"
[[ -f "$WORK/RECOV001.DAT" ]] || e2e_fail "no recovery file after SIGUSR1"
number=1
for signal in USR2 ALRM XCPU VTALRM; do
  e2e_window "$signal" "$ZTK"
  E2E_TARGET="e2e:$signal"
  e2e_to_main_menu
  e2e_change_title "$signal"
  kill "-$signal" "$(e2e_pid "$signal")"
  status=$(e2e_exit_status)
  [[ "$status" == $((128 + $(kill -l "$signal"))) ]] ||
    e2e_fail "after SIG$signal ztk ended with status $status"
  number=$((number + 1))
  file=$(printf 'RECOV%03d.DAT' "$number")
  [[ -f "$WORK/$file" ]] || e2e_fail "no $file after SIG$signal"
done

# --- A settings file that is a pipe: the start goes on with the first-run defaults.
mkdir "$E2E_DIR/pipe"
mkfifo "$E2E_DIR/pipe/ZENTROV.WRK"
e2e_window pipe bash -c "cd '$E2E_DIR/pipe' && exec '$ZTK'"
E2E_TARGET=e2e:pipe
e2e_to_main_menu
kill -TERM "$(e2e_pid pipe)"
status=$(e2e_exit_status)
[[ "$status" == 143 ]] || e2e_fail "with a pipe for its settings ztk ended with status $status"

# --- A file-size limit of 4 KB: saving a project of 40 jobs (5004 bytes) fails as a full
# disk would, the program goes on, and the file saved before is as it was.
mkdir "$E2E_DIR/limit"
(cd "$E2E_DIR/limit" && "$HELPER" project PLAN.DAT 40)
before=$(cksum <"$E2E_DIR/limit/PLAN.DAT")
e2e_window limit bash -c "cd '$E2E_DIR/limit' && ulimit -f 4 && exec '$ZTK'"
E2E_TARGET=e2e:limit
e2e_to_main_menu
e2e_keys L
e2e_wait_for 2 6 "PLAN.DAT"
e2e_keys Up Enter # from "[".BAK" files]" up to PLAN.DAT
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_change_title Limited
e2e_keys Q
e2e_wait_for 34 0 "Modify Menu"
e2e_keys Q
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_keys S
e2e_wait_for 2 6 "PLAN.DAT"
e2e_keys Enter # the file in memory
e2e_wait_for 0 23 "E8-No room -- insufficient space on disk"
e2e_running "$(e2e_pid limit)" || e2e_fail "the file-size limit ended the program"
[[ "$(cksum <"$E2E_DIR/limit/PLAN.DAT")" == "$before" ]] || e2e_fail "PLAN.DAT was changed"
[[ "$(ls -A "$E2E_DIR/limit")" == "PLAN.DAT" ]] ||
  e2e_fail "the failed save left: $(ls -A "$E2E_DIR/limit")"
kill -KILL "$(e2e_pid limit)"

# --- A termination request while a report waits on a printer that takes its time: the
# print spooler here never ends, and the request is carried out at once all the same.
mkdir -p "$E2E_DIR/slow/bin"
printf '#!/bin/sh\necho $$ >"%s"\nexec sleep 60\n' "$E2E_DIR/slow/lp.pid" >"$E2E_DIR/slow/bin/lp"
chmod +x "$E2E_DIR/slow/bin/lp"
(cd "$E2E_DIR/slow" && "$HELPER" project PLAN.DAT 40)
e2e_window slow bash -c "cd '$E2E_DIR/slow' && PATH='$E2E_DIR/slow/bin':\$PATH exec '$ZTK'"
E2E_TARGET=e2e:slow
e2e_to_main_menu
e2e_keys L
e2e_wait_for 2 6 "PLAN.DAT"
e2e_keys Up Enter
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_change_title Printing
e2e_keys Q
e2e_wait_for 34 0 "Modify Menu"
e2e_keys Q
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_keys R
e2e_wait_for 34 0 "Reports Menu"
e2e_keys A # every report, to LPT1:
e2e_wait_for 2 21 "To begin printing, press any key"
e2e_keys Space
sleep 1 # the reports are made and handed to the spooler, which keeps them
kill -TERM "$(e2e_pid slow)"
status=$(e2e_exit_status 5)
[[ "$status" == 143 ]] || e2e_fail "during the printing ztk ended with status $status"
[[ -f "$E2E_DIR/slow/RECOV001.DAT" ]] || e2e_fail "no recovery file after SIGTERM while printing"
kill "$(cat "$E2E_DIR/slow/lp.pid")" # the spooler that was left to finish
echo "PASS"
