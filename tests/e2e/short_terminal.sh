#!/usr/bin/env bash
# The real program in a terminal of 80x24, the common default: the same keys go to it and
# to a second run in 80x25, and after each step the short terminal shows the long one's
# screen with one row left out, a row that is blank, or row 0 when the screen is full of
# scrolled report lines. The road: the start-up form, a file picker full of files down to
# row 24, Load, the title edited, the time schedule chart, Save, and a report previewed
# page by page. Then Ctrl-L repaints the screen after text is written over the terminal.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"
e2e_need_helper
unset NO_COLOR  # the colour-monitor question is asked only on a terminal with colours

SHORT=e2e:main
LONG=long:main

# Two start directories with the same files: the project and enough others that the
# Load picker fills its rows down to row 24.
for dir in short long; do
  mkdir "$E2E_DIR/$dir"
  (cd "$E2E_DIR/$dir" && "$HELPER" project CHART.DAT 40) || e2e_fail "the helper wrote no project"
  for n in $(seq 1 16); do
    cp "$E2E_DIR/$dir/CHART.DAT" "$E2E_DIR/$dir/PLAN$n.DAT"
  done
done

E2E_ROWS=24
e2e_start "$E2E_DIR/short" "$ZTK"
e2e_tmux new-session -d -x 80 -y 25 -s long -n main -c "$E2E_DIR/long" \
  -e "LC_ALL=$(e2e_locale)" "$ZTK" || e2e_fail "tmux could not start the second session"

capture() {
  e2e_tmux capture-pane -p -t "$1" | head -n "$2"
}

# The row of the long screen that the short one leaves out, when the short screen is the
# long one with that row removed and the row is blank (or, with none blank, row 0);
# nothing otherwise.
row_left_out() {
  local -a short long
  mapfile -t short < <(capture "$SHORT" 24)
  mapfile -t long < <(capture "$LONG" 25)
  ((${#short[@]} == 24 && ${#long[@]} == 25)) || return 1
  local out any_blank=0 row
  for row in "${!long[@]}"; do
    [[ -z "${long[$row]// /}" ]] && any_blank=1
  done
  for out in $(seq 24 -1 0); do
    if [[ -n "${long[$out]// /}" ]] && ((out != 0 || any_blank)); then
      continue
    fi
    local same=1
    for row in $(seq 0 23); do
      local from=$((row < out ? row : row + 1))
      if [[ "${short[$row]}" != "${long[$from]}" ]]; then
        same=0
        break
      fi
    done
    if ((same)); then
      echo "$out"
      return 0
    fi
  done
  return 1
}

# step LABEL COL ROW TEXT KEY...: sends the keys to both runs, waits until TEXT stands at
# (COL,ROW) of the long screen, and then until the short screen shows it whole.
step() {
  local label=$1 col=$2 row=$3 text=$4
  shift 4
  if (($# > 0)); then
    e2e_tmux send-keys -t "$SHORT" "$@"
    e2e_tmux send-keys -t "$LONG" "$@"
  fi
  if [[ -n "$text" ]]; then
    E2E_TARGET=$LONG e2e_wait_for "$col" "$row" "$text"
  else
    sleep 0.5
  fi
  local tries=100 out
  while ((tries-- > 0)); do
    if out=$(row_left_out); then
      echo "$label: row $out left out"
      return 0
    fi
    sleep 0.1
  done
  echo "--- the long screen:" >&2
  capture "$LONG" 25 >&2
  E2E_TARGET=$SHORT e2e_fail "$label: the short screen does not show the long one"
}

# type_into LABEL TEXT: types TEXT and Enter into both runs.
type_into() {
  e2e_tmux send-keys -t "$SHORT" -l "$2"
  e2e_tmux send-keys -t "$LONG" -l "$2"
}

step "banner" 28 0 "Z e n t r o v a"
step "start-up form" 0 21 "Proceed" y
step "main menu" 30 0 "Zentrova Main Menu" Enter
step "load picker" 2 6 "CHART.DAT" L
step "loaded" 0 14 "    Size= 40 jobs" Up Up Enter
step "modify menu" 0 21 "Descrip" M
step "description" 0 21 "Projtitle" D
step "title prompt" 0 20 "Enter a string of up to 30 characters" P
type_into "title" "Short Terminal"
step "title" 0 2 "   Title=Short Terminal" Enter
step "modify menu again" 0 21 "Descrip" Q
step "schedule" 0 3 "  1 Job 1" S
step "schedule menu" 0 21 "Add"
step "modify menu after the chart" 0 21 "Descrip" Q
step "main menu after Modify" 0 13 " Changed= Yes" Q
step "save picker" 0 0 "Pick the file you want to save to" S
step "saved" 0 13 " Changed= No" Enter
step "reports menu" 0 21 "Summary" R
step "preview question" 0 20 "Do you want to preview on the screen?" S
step "preview start" 0 20 "  To scroll the display, press any key" y
step "preview page 1" 26 3 "PROJECT DESCRIPTION REPORT" Enter
step "preview page 2" 0 0 "" Enter
step "preview page 3" 0 0 "" Enter
step "preview page 4" 0 0 "" Enter
step "preview one line" 0 0 "" Space
step "after the preview" 0 20 "Do you want to print it?" Escape
step "reports menu again" 0 21 "Summary" Escape

# --- Ctrl-L: text written over the terminal goes once the screen is repainted.
E2E_TARGET=$SHORT
before=$(capture "$SHORT" 24)
tty=$(e2e_tmux display-message -p -t "$SHORT" '#{pane_tty}')
printf '\033[5;10HA broadcast message written over the screen\033[24;1H' >"$tty"
e2e_wait_for 9 4 "A broadcast message"
e2e_tmux send-keys -t "$SHORT" C-l
tries=50
while [[ "$(capture "$SHORT" 24)" != "$before" ]]; do
  ((tries-- > 0)) || e2e_fail "Ctrl-L did not repaint the screen"
  sleep 0.1
done
echo "PASS"
