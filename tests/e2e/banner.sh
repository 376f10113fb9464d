#!/usr/bin/env bash
# The real program in a terminal: right after start the banner stands at its place, and
# the program ends cleanly. It runs in a fresh directory, since it keeps its work file in
# the current one.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"

# Ends the program the way a user does on a first run: no to the colour-monitor
# question, then Exit in the start-up menu.
end_ztk() {
  e2e_tmux send-keys -t "$E2E_TARGET" Escape
  e2e_wait_for 0 21 "Proceed"
  e2e_tmux send-keys -t "$E2E_TARGET" E
}

mkdir "$E2E_DIR/start"
e2e_start "$E2E_DIR/start" "$ZTK"
e2e_wait_for 28 0 "Z e n t r o v a"
e2e_wait_for 19 2 "Version 1.20"

end_ztk
status=$(e2e_exit_status)
[[ "$status" == 0 ]] || e2e_fail "ztk ended with status $status"
echo "PASS"
