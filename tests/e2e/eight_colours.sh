#!/usr/bin/env bash
# On a terminal with 8 colours and room for 64 colour pairs (TERM=screen), the colour
# grid of the display options shows all 128 attributes at once: every diamond has its
# own foreground (bold for the bright ones) and background, none falls back to the
# terminal's plain colours for want of a pair. Skipped when the terminal description is
# not installed.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"
e2e_need_helper
if ! infocmp screen >/dev/null 2>&1; then
  echo "SKIP: no terminal description for screen"
  exit 0
fi
e2e_terminal_type() {
  echo screen
}
unset NO_COLOR

mkdir "$E2E_DIR/start"
e2e_start "$E2E_DIR/start" "$ZTK"
e2e_wait_for 28 0 "Z e n t r o v a"
e2e_tmux send-keys -t "$E2E_TARGET" y  # a colour monitor
e2e_wait_for 0 21 "Proceed"
e2e_tmux send-keys -t "$E2E_TARGET" Enter
e2e_wait_for 0 2 "Program Status:"
e2e_tmux send-keys -t "$E2E_TARGET" O
e2e_wait_for 30 0 "Display Options Menu"
e2e_wait_for 0 21 "Menu"
e2e_tmux capture-pane -p -e -t "$E2E_TARGET" >"$E2E_DIR/screen"

# The terminal's colour number of each PC colour 0-7.
ansi=(0 4 2 6 1 5 3 7)
for background in 0 1 2 3 4 5 6 7; do
  for foreground in $(seq 0 15); do
    bold=""
    ((foreground < 8)) || bold=1
    expected="fg=3${ansi[foreground & 7]} bg=4${ansi[background]} flags=$bold"
    got=$("$HELPER" look "$E2E_DIR/screen" $((45 + 2 * foreground)) $((3 + 2 * background)))
    [[ "$got" == "$expected" ]] ||
      e2e_fail "attribute $((background * 16 + foreground)) shown as \"$got\", not \"$expected\""
  done
done
echo "PASS"
