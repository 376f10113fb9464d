#!/usr/bin/env bash
# The real program in a terminal too small for it: a notice names the size it needs and
# the size it has; keys typed while it shows are dropped, never replayed once the
# terminal grows; Ctrl-C or q at the notice ends the program as the end of input does,
# with the unsaved project in a recovery file and the terminal back in its normal modes.
# A terminal that cannot place the cursor at all is refused with a message.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"

WORK="$E2E_DIR/work"
mkdir "$WORK"
cd "$WORK"

screen() {
  e2e_tmux capture-pane -p -t "$E2E_TARGET"
}

# run_from_shell NAME: a shell in its own window that records its terminal modes, runs
# ztk and records its exit status and the modes after it.
run_from_shell() {
  local out="$E2E_DIR/$1"
  mkdir "$out"
  e2e_window "$1" bash --norc --noprofile
  E2E_TARGET=e2e:$1
  e2e_keys -l "ulimit -c 0; clear; stty -g >$out/before; $ZTK; echo \$? >$out/status; \
stty -g >$out/after; stty -a >$out/modes; touch $out/done"
  e2e_keys Enter
  e2e_to_main_menu
}

# expect_ended NAME STATUS: the run ended with the status and the terminal modes are
# those from before it.
expect_ended() {
  local out="$E2E_DIR/$1"
  e2e_wait_for_file "$out/done"
  [[ "$(cat "$out/status")" == "$2" ]] || e2e_fail "$1: exit status $(cat "$out/status"), not $2"
  cmp -s "$out/before" "$out/after" || e2e_fail "$1: the terminal modes differ after the run"
  grep -qE '(^| )icanon( |$)' "$out/modes" || e2e_fail "$1: no icanon after the run"
  grep -qE '(^| )echo( |$)' "$out/modes" || e2e_fail "$1: no echo after the run"
}

shrink() {
  e2e_tmux resize-window -t "$E2E_TARGET" -x 70 -y 20
  e2e_wait_for 0 0 "The terminal is too small:"
  e2e_wait_for 0 1 "Zentrova needs 80x24, it has 70x20."
  e2e_wait_for 0 2 "Ctrl-C or q quits."
}

e2e_start "$WORK" sleep 600  # keeps the server up while the windows come and go

# --- Keys typed at the notice are dropped: "n" and "E" would otherwise leave the main
# menu for Exit once the terminal grows.
run_from_shell held
e2e_title_prompt
e2e_keys "Unsaved" Enter
e2e_wait_for 0 2 "   Title=Unsaved"
e2e_keys Q
e2e_wait_for 0 21 "Descrip"
e2e_keys Q
e2e_wait_for 0 13 " Changed= Yes"
before=$(screen)
shrink
e2e_keys n E Enter y Escape
sleep 0.5
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 25
e2e_wait_for 30 0 "Zentrova Main Menu"
sleep 0.5
[[ "$(screen)" == "$before" ]] || e2e_fail "keys typed at the notice were replayed"

# --- Ctrl-C at the notice: the unsaved project goes to the recovery file.
shrink
e2e_keys C-c
expect_ended held 1
[[ -f "$WORK/RECOV001.DAT" ]] || e2e_fail "Ctrl-C at the notice kept no recovery file"

# --- q at the notice, with nothing unsaved.
run_from_shell quit
shrink
e2e_keys q
expect_ended quit 1
[[ ! -e "$WORK/RECOV002.DAT" ]] || e2e_fail "q with nothing unsaved wrote a recovery file"
# --- A terminal that cannot place the cursor: a message and status 1.
e2e_window dumb env TERM=dumb sh -c "exec '$ZTK' 2>'$E2E_DIR/dumb.err'"
E2E_TARGET=e2e:dumb
status=$(e2e_exit_status)
[[ "$status" == 1 ]] || e2e_fail "TERM=dumb: exit status $status, not 1"
grep -q 'the terminal type "dumb" cannot place the cursor' "$E2E_DIR/dumb.err" ||
  e2e_fail "TERM=dumb: no message, only \"$(cat "$E2E_DIR/dumb.err")\""
echo "PASS"
