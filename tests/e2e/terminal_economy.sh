#!/usr/bin/env bash
# The real program sends the terminal only what changed: moving the highlight of a menu
# and scrolling the time schedule chart by one line or one time unit write a few bytes
# per changed cell (a time unit at most 2), never a cleared and repainted screen, and
# drawing the chart whole after the Modify menu writes a couple of bytes per changed cell. Each figure is printed
# as bytes per changed cell. The bytes are counted from the pane's output (tmux
# pipe-pane); the changed cells by comparing the screen before and after each key,
# characters and colours. Run in colour and in monochrome, and in colour on a terminal
# 100 columns wide, on a project of 40 jobs written by the helper next to ztk.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"
e2e_need_helper
unset NO_COLOR  # the colour-monitor question is asked only on a terminal with colours

# A changed cell costs its character and, where changes are short runs among cells that
# stay, a cursor move and its colours: at most this many bytes per changed cell, plus a
# few per key for the cursor and the attributes put back at the end. Clearing and
# repainting the 80x25 grid would take well over 2000 bytes whatever changed.
readonly BYTES_PER_CELL=10
readonly BYTES_PER_KEY=64
# Moving the chart one time unit shifts each row sideways with character deletes and
# inserts: at most 2 bytes per changed cell, in hundredths.
readonly UNIT_MOVE_HUNDREDTHS=200

OUT="$E2E_DIR/output"

output_size() {
  stat -c %s "$OUT"
}

# Waits until the program has written something since SIZE and then stays quiet for a
# moment, and prints the size the output then has.
settled_size() {
  local since=$1 size last=-1 quiet=0 tries=100
  while ((tries-- > 0)); do
    size=$(output_size)
    if ((size > since && size == last)); then
      ((++quiet >= 3)) && break
    else
      quiet=0
    fi
    last=$size
    sleep 0.1
  done
  ((size > since)) || e2e_fail "nothing was written after the key"
  echo "$size"
}

# measure LABEL KEY...: sends the keys and checks the bytes written against the cells
# that changed on the screen; `hundredths` is then the bytes per changed cell, in
# hundredths.
measure() {
  local label=$1
  shift
  local before after bytes cells
  hundredths=0
  e2e_tmux capture-pane -p -e -t "$E2E_TARGET" >"$E2E_DIR/before"
  before=$(output_size)
  e2e_tmux send-keys -t "$E2E_TARGET" "$@"
  after=$(settled_size "$before")
  e2e_tmux capture-pane -p -e -t "$E2E_TARGET" >"$E2E_DIR/after"
  cells=$("$HELPER" cells "$E2E_DIR/before" "$E2E_DIR/after")
  bytes=$((after - before))
  ((cells > 0)) || e2e_fail "$MODE $label: the screen did not change"
  hundredths=$(((bytes * 100 + cells / 2) / cells))
  printf '%s %s: %d bytes for %d changed cells, %d.%02d bytes per changed cell\n' \
    "$MODE" "$label" "$bytes" "$cells" $((hundredths / 100)) $((hundredths % 100))
  ((bytes <= BYTES_PER_CELL * cells + BYTES_PER_KEY)) ||
    e2e_fail "$MODE $label: $bytes bytes written for $cells changed cells"
}

# unit_move LABEL KEY: measures a move of the chart by one time unit.
unit_move() {
  measure "$@"
  ((hundredths <= UNIT_MOVE_HUNDREDTHS)) ||
    e2e_fail "$MODE $1: more than $UNIT_MOVE_HUNDREDTHS hundredths of a byte per changed cell"
}

# The screen the stream left equals the one a full repaint (Ctrl-L) draws, cell by cell
# with colours: what the stream knows of the terminal, blanks brought in by character
# deletes and inserts among it, is what the terminal shows. Checked once the figures are
# taken, since the repaint starts the stream afresh.
check_repaint_agrees() {
  local label=$1 before cells
  e2e_tmux capture-pane -p -e -t "$E2E_TARGET" >"$E2E_DIR/streamed"
  before=$(output_size)
  e2e_tmux send-keys -t "$E2E_TARGET" C-l
  settled_size "$before" >/dev/null
  e2e_tmux capture-pane -p -e -t "$E2E_TARGET" >"$E2E_DIR/repainted"
  cells=$("$HELPER" cells "$E2E_DIR/streamed" "$E2E_DIR/repainted")
  ((cells == 0)) || e2e_fail "$MODE $label: $cells cells differ from a full repaint"
}

# run_in_mode y|n: one run of the program, answering the colour-monitor question so.
run_in_mode() {
  local start="$E2E_DIR/start-$1-$E2E_COLS"
  mkdir "$start"
  (cd "$start" && "$HELPER" project CHART.DAT 40) || e2e_fail "the helper wrote no project"
  e2e_start "$start" "$ZTK"
  e2e_wait_for 28 0 "Z e n t r o v a"
  e2e_tmux send-keys -t "$E2E_TARGET" "$1"
  e2e_wait_for 0 21 "Proceed"
  e2e_tmux send-keys -t "$E2E_TARGET" Enter
  e2e_wait_for 0 2 "Program Status:"

  : >"$OUT"
  e2e_tmux pipe-pane -o -t "$E2E_TARGET" "cat >>'$OUT'"
  measure "menu Right" Right
  e2e_wait_for 0 20 "Modify, create, or display the project"
  measure "menu Right" Right
  measure "menu Left" Left
  measure "menu Down" Down
  e2e_wait_for 0 20 "Print a report"

  # Load CHART.DAT (above the ".BAK" item the picker starts on), then Modify, Schedule.
  e2e_tmux send-keys -t "$E2E_TARGET" L
  e2e_wait_for 2 6 "CHART.DAT"
  e2e_tmux send-keys -t "$E2E_TARGET" Up Enter
  e2e_wait_for 0 14 "    Size= 40 jobs"
  e2e_tmux send-keys -t "$E2E_TARGET" M
  e2e_wait_for 0 21 "Descrip"
  measure "full redraw of the chart" S
  e2e_wait_for 0 3 "  1 Job 1"
  e2e_wait_for 0 21 "Add"

  measure "chart one job on" U
  e2e_wait_for 0 3 "  2 Job 2"
  measure "chart one job on" U
  e2e_wait_for 0 3 "  3 Job 3"
  measure "chart one job back" D
  e2e_wait_for 0 3 "  2 Job 2"
  unit_move "chart one unit later" L
  e2e_wait_for 17 2 "  1  2"
  unit_move "chart one unit earlier" R
  e2e_wait_for 17 2 "  0  1"
  measure "schedule menu Right" Right
  e2e_wait_for 0 20 "Insert a new job into the job sequence"
  check_repaint_agrees "after the moves"

  local type clear
  type=$(e2e_terminal_type)
  clear=$(tput -T "$type" clear 2>/dev/null || true)
  if [[ -n "$clear" ]] && grep -qaF "$clear" "$OUT"; then
    e2e_fail "$MODE: the screen was cleared"
  fi
  e2e_tmux kill-server
}

MODE=colour
run_in_mode y
MODE=monochrome
run_in_mode n
# A terminal wider than the screen leaves the cursor past the last column the program
# draws; the moves from there must land where the stream takes them to land.
MODE="colour, 100 columns"
E2E_COLS=100
run_in_mode y
echo "PASS"
