#!/usr/bin/env bash
# The real program loses its terminal with unsaved work: when its tmux window is killed
# (a hangup) or it is asked to terminate, it writes the project to a recovery file of the
# data directory, never over an existing file, and ends; with nothing unsaved it just
# ends. A new run of the program loads the recovery file with Load.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"

WORK="$E2E_DIR/work"
mkdir "$WORK"

# Every window starts in the work directory, which is the data directory B:\; a window
# that only waits keeps the server up while the program's windows go away.
cd "$WORK"
e2e_start "$WORK" sleep 600

# --- A hangup: the window of the program is killed.
e2e_window hangup "$ZTK"
E2E_TARGET=e2e:hangup
e2e_to_main_menu
e2e_change_title Tower
pid=$(e2e_pid hangup)
e2e_tmux kill-window -t "$E2E_TARGET"
e2e_wait_until_gone "$pid"
[[ -f "$WORK/RECOV001.DAT" ]] || e2e_fail "no recovery file after the hangup"
[[ ! -e "$WORK/ZENTROV.WRK" ]] || e2e_fail "the settings were written without Exit"
first=$(cksum <"$WORK/RECOV001.DAT")

# --- A termination request: the next name is taken, the first file stays as it was.
e2e_window term "$ZTK"
E2E_TARGET=e2e:term
e2e_to_main_menu
e2e_change_title Bridge
kill -TERM "$(e2e_pid term)"
status=$(e2e_exit_status)
[[ "$status" == 143 ]] || e2e_fail "after SIGTERM ztk ended with status $status"
[[ -f "$WORK/RECOV002.DAT" ]] || e2e_fail "no second recovery file after SIGTERM"
[[ "$(cksum <"$WORK/RECOV001.DAT")" == "$first" ]] || e2e_fail "RECOV001.DAT was written over"

# --- Nothing unsaved: the program just ends.
e2e_window clean "$ZTK"
E2E_TARGET=e2e:clean
e2e_to_main_menu
pid=$(e2e_pid clean)
e2e_tmux kill-window -t "$E2E_TARGET"
e2e_wait_until_gone "$pid"
[[ ! -e "$WORK/RECOV003.DAT" ]] || e2e_fail "a recovery file without unsaved changes"

# --- A new run loads the first recovery file.
e2e_window load "$ZTK"
E2E_TARGET=e2e:load
e2e_to_main_menu
e2e_keys L
e2e_wait_for 2 6 "RECOV001.DAT"
e2e_wait_for 2 7 "RECOV002.DAT"
e2e_keys Up Up Enter  # from "[".BAK" files]" up to RECOV001.DAT
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_wait_for 0 9 "   Title= Tower"
e2e_wait_for 0 11 "    File= RECOV001.DAT"
echo "PASS"
