#!/usr/bin/env bash
# The terminal platform end to end, through the key probe next to ztk: keys arrive as PC
# key codes, colour roles as terminal colours, code page 437 as its glyphs, the grid
# survives a terminal that is too small for a while, and the terminal is back in its
# normal mode however the program ends.
set -euo pipefail
ZTK=$1
PROBE="$(cd "$(dirname "$ZTK")" && pwd)/ztk_keyprobe"
source "$(dirname "$0")/tmux_session.bash"
[[ -x "$PROBE" ]] || e2e_fail "no key probe at $PROBE"

e2e_start "$E2E_DIR" "$PROBE"
e2e_wait_for 0 12 "keys (q ends):"

# --- The whole grid: the last cell of the last row is written without scrolling.
e2e_wait_for 0 24 "<$(printf '%78s' '')>"
e2e_wait_for 28 0 "Z e n t r o v a"

# --- Colours: the SGR parameters in effect where each role's label starts.
sgr_before() {
  local line prefix
  line=$(e2e_row_styled "$1")
  prefix=${line%%"$2"*}
  grep -oE $'\e\\[[0-9;]*m' <<<"$prefix" | tr -d $'\e[m' | tr ';' '\n' | grep -v '^$' |
    sort -n | uniq | paste -sd ' '
}
while read -r row label expected; do
  got=$(sgr_before "$row" "$label")
  [[ "$got" == "$expected" ]] || e2e_fail "role $label: SGR \"$got\", expected \"$expected\""
done <<'ROLES'
4 Normal 40 92
5 Title 40 93
6 Command 44 97
7 Info 46 97
8 Error 41 97
9 Date 34 47
ROLES

# --- Code page 437: box drawing, diamond, triangle, block, accented letter.
if [[ "$(e2e_locale)" != C ]]; then
  glyphs=$(e2e_row 11)
  [[ "$glyphs" == "glyphs: ─│┌═♦►█é"* ]] || e2e_fail "glyphs shown as \"$glyphs\""
fi

# --- Keys: each one shows its character and key code as ReadCommandKey returns them.
count=0
expect_key() {
  count=$((count + 1))
  e2e_wait_for 0 13 "key $count: $1 "
}
while read -r key shown; do
  e2e_tmux send-keys -t "$E2E_TARGET" "$key"
  expect_key "$shown"
done <<'KEYS'
Up ch=0 code=3
Down ch=0 code=4
Left ch=0 code=1
Right ch=0 code=2
Home ch=0 code=7
End ch=0 code=8
PPage ch=0 code=5
NPage ch=0 code=6
IC ch=0 code=10
DC ch=0 code=9
F1 ch=0 code=11
F2 ch=0 code=12
F3 ch=0 code=13
F4 ch=0 code=14
F5 ch=0 code=15
F6 ch=0 code=16
F7 ch=0 code=17
F8 ch=0 code=18
F9 ch=0 code=19
F10 ch=0 code=20
Escape ch=27 code=0
C-Left ch=115 code=0
BTab ch=15 code=0
C-c ch=3 code=0
BSpace ch=8 code=0
Enter ch=13 code=0
a ch=97 code=0
KEYS
# A key without a PC counterpart is dropped whole: the next key is the next one read.
e2e_tmux send-keys -t "$E2E_TARGET" S-Up
e2e_tmux send-keys -t "$E2E_TARGET" b
expect_key "ch=98 code=0"

# --- Too small a terminal: a notice, keys typed meanwhile dropped, then the whole grid
# again.
e2e_tmux resize-window -t "$E2E_TARGET" -x 60 -y 20
e2e_wait_for 0 0 "The terminal is too small:"
e2e_wait_for 0 1 "Zentrova needs 80x24, it has 60x20."
e2e_wait_for 0 2 "Ctrl-C or q quits."
e2e_tmux send-keys -t "$E2E_TARGET" x
sleep 0.3
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 25
e2e_wait_for 28 0 "Z e n t r o v a"
e2e_wait_for 0 12 "keys (q ends):"
e2e_tmux send-keys -t "$E2E_TARGET" y
expect_key "ch=121 code=0"

e2e_tmux send-keys -t "$E2E_TARGET" q
status=$(e2e_exit_status)
[[ "$status" == 0 ]] || e2e_fail "the probe ended with status $status"

# --- The terminal modes after each way out, from a shell in its own window. The shell
# records its modes before and after the probe, and the probe's exit status.
e2e_window shell bash --norc --noprofile
E2E_TARGET=e2e:shell
run_probe_and_end() {
  local how=$1 out="$E2E_DIR/$1"
  mkdir "$out"
  e2e_tmux send-keys -t "$E2E_TARGET" -l "ulimit -c 0; clear; stty -g >$out/before; \
sh -c 'echo \$\$ >$out/pid; exec $PROBE'; echo \$? >$out/status; \
stty -g >$out/after; stty -a >$out/modes; touch $out/done"
  e2e_tmux send-keys -t "$E2E_TARGET" Enter
  e2e_wait_for 0 12 "keys (q ends):"
  # A crash may cut a screen update short in insert mode, which the terminal is then
  # taken out of: the crash comes after insert mode is turned on.
  if [[ $how == SEGV ]]; then
    printf '\033[4h' >"$(e2e_tmux display -p -t "$E2E_TARGET" '#{pane_tty}')"
  fi
  case $how in
    q) e2e_tmux send-keys -t "$E2E_TARGET" q ;;
    *) kill "-$how" "$(cat "$out/pid")" ;;
  esac
  e2e_wait_for_file "$out/done"
  [[ "$(e2e_tmux display -p -t "$E2E_TARGET" '#{insert_flag}')" == 0 ]] ||
    e2e_fail "after $how the terminal is left in insert mode"
  cmp -s "$out/before" "$out/after" || e2e_fail "after $how the terminal modes differ"
  grep -qE '(^| )icanon( |$)' "$out/modes" || e2e_fail "after $how: no icanon"
  grep -qE '(^| )echo( |$)' "$out/modes" || e2e_fail "after $how: no echo"
  [[ "$(cat "$out/status")" == "$2" ]] ||
    e2e_fail "after $how the exit status is $(cat "$out/status"), expected $2"
}
run_probe_and_end q 0
run_probe_and_end TERM 143
run_probe_and_end SEGV 139

# --- A hangup is the end of input: the program ends with status 1, and when its
# terminal goes away it does not stay behind.
e2e_window hangup "$PROBE"
E2E_TARGET=e2e:hangup
e2e_wait_for 0 12 "keys (q ends):"
kill -HUP "$(e2e_pid)"
status=$(e2e_exit_status)
[[ "$status" == 1 ]] || e2e_fail "after a hangup the probe ended with status $status"

e2e_window gone "$PROBE"
E2E_TARGET=e2e:gone
e2e_wait_for 0 12 "keys (q ends):"
pid=$(e2e_pid)
e2e_tmux kill-window -t "$E2E_TARGET"
E2E_TARGET=e2e:main
running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ "$state" != Z* ]]
}
for _ in $(seq 50); do
  running "$pid" || break
  sleep 0.1
done
if running "$pid"; then
  e2e_fail "the probe is still running after its terminal went away"
fi
echo "PASS"
