#!/usr/bin/env bash
# Leaving the real program and coming back: after a hangup with unsaved work the next
# start tells on the main menu's status line where the work was kept, until that file is
# loaded; in a directory that cannot be written Exit shows the error, and Exit again
# straight after it ends the program without the settings, saying so once the terminal
# is back.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"

WORK="$E2E_DIR/work"
LOCKED="$E2E_DIR/locked"
mkdir "$WORK" "$LOCKED"

running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ "$state" != Z* ]]
}

cd "$WORK"  # the windows start in the directory the server was started in
e2e_start "$WORK" sleep 600

# --- A hangup with unsaved work.
e2e_window hangup "$ZTK"
E2E_TARGET=e2e:hangup
e2e_to_main_menu
e2e_wait_for 0 23 "$(printf '%-60s' '')"
e2e_title_prompt
e2e_keys Tower Enter
e2e_wait_for 0 2 "   Title=Tower"
pid=$(e2e_pid hangup)
e2e_tmux kill-window -t "$E2E_TARGET"
for _ in $(seq 100); do
  running "$pid" || break
  sleep 0.1
done
running "$pid" && e2e_fail "ztk is still running after its terminal went away"
[[ -f "$WORK/RECOV001.DAT" ]] || e2e_fail "no recovery file after the hangup: $(ls -la "$WORK")"

# --- The next start tells of it, on the main menu, until it is loaded.
e2e_window next "$ZTK"
E2E_TARGET=e2e:next
e2e_to_main_menu
e2e_wait_for 0 23 "Unsaved work was kept in B:\\RECOV001.DAT"
e2e_keys L
e2e_wait_for 2 6 "RECOV001.DAT"
e2e_keys Up Enter  # from "[".BAK" files]" up to the file
e2e_wait_for 0 9 "   Title= Tower"
[[ "$(e2e_row 23)" == "" ]] || e2e_fail "the notice stayed after the file was loaded: $(e2e_row 23)"
e2e_keys E
[[ "$(e2e_exit_status)" == 0 ]] || e2e_fail "ztk did not end well"

e2e_window again "$ZTK"
E2E_TARGET=e2e:again
e2e_wait_for 0 21 "Proceed"  # the settings are kept now: no colour question
e2e_keys Enter
e2e_wait_for 30 0 "Zentrova Main Menu"
[[ "$(e2e_row 23)" == "" ]] || e2e_fail "the notice came back: $(e2e_row 23)"
e2e_keys E
[[ "$(e2e_exit_status)" == 0 ]] || e2e_fail "ztk did not end well"

# --- Exit twice where the settings cannot be written. Root writes through permission
# bits, so it gets a read-only mount of the directory in a mount namespace of its own.
read_only_mount='mount --bind "$0" "$0" && mount -o remount,bind,ro "$0"'
if [[ "$(id -u)" == 0 ]]; then
  if ! unshare -m sh -c "$read_only_mount" "$LOCKED" 2>/dev/null; then
    echo "SKIP of the read-only part: no mount namespace here"
    echo "PASS"
    exit 0
  fi
  e2e_window locked unshare -m sh -c "$read_only_mount"' && cd "$0" && exec "$1" 2>"$2"' \
    "$LOCKED" "$ZTK" "$E2E_DIR/stderr"
else
  chmod a-w "$LOCKED"
  e2e_window locked sh -c 'cd "$0" && exec "$1" 2>"$2"' "$LOCKED" "$ZTK" "$E2E_DIR/stderr"
fi
E2E_TARGET=e2e:locked
e2e_to_main_menu
e2e_keys E
e2e_wait_for 53 23 "Press any key to continue"
e2e_keys x
e2e_wait_for 0 23 "$(printf '%-60s' '')"
e2e_keys E
[[ "$(e2e_exit_status)" == 0 ]] || e2e_fail "ztk did not end well after the second Exit"
[[ "$(cat "$E2E_DIR/stderr")" == "ztk: the settings were not kept: ZENTROV.WRK could not be written" ]] ||
  e2e_fail "the program's last word: $(cat "$E2E_DIR/stderr")"
[[ ! -e "$LOCKED/ZENTROV.WRK" ]] || e2e_fail "settings were written in the read-only directory"
echo "PASS"
