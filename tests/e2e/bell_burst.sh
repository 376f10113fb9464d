#!/usr/bin/env bash
# A burst of bells in one command reaches the terminal in one write, every bell in it.
# The burst: a project of one chain of 300 jobs stored last job first, so that loading it
# finds 299 prerequisites out of order and sounds one error beep for each while it puts
# the jobs in order. The real program runs under strace, which records every write to
# the terminal with all its bytes; the bells are the BEL bytes (07h) in them, since no
# other output of the program holds that byte. A single bell is not held back for
# company: each of two keys that mean nothing in the main menu rings its bell at the
# terminal in a write of its own before the next key is read.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"
e2e_need_helper
command -v strace >/dev/null || e2e_fail "strace is not installed"

readonly JOBS=300
readonly BELLS=$((JOBS - 1))  # every job but the last stands before its prerequisite

WORK="$E2E_DIR/work"
mkdir "$WORK"
(cd "$WORK" && "$HELPER" reversed REV.DAT "$JOBS") || e2e_fail "the helper wrote no project"
TRACE="$E2E_DIR/trace"

# Without colours the start-up asks no colour question, whose beep would come first; the
# banner stands over the start-up menu, which Enter leaves (an Esc there would beep). A
# leak check cannot run in a traced program, so a sanitized build runs without it here.
e2e_start "$WORK" env NO_COLOR=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  strace -f -qq -e trace=write -s 1000000 -xx -o "$TRACE" "$ZTK" REV.DAT
e2e_wait_for 28 0 "Z e n t r o v a"
e2e_wait_for 0 21 "Proceed"
e2e_keys Enter
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_wait_for 0 14 "    Size= $JOBS jobs"

# The writes to the terminal (standard output) that carry bells, one line each; strace
# shows every byte as \xHH, so a bell is the text \x07 and nothing else. strace writes
# each line as the call returns.
bell_writes() {
  grep -E '^[0-9]+ +write\(1, "' "$TRACE" | grep '\\x07' || true
}

# wait_for_bell_writes COUNT: waits until COUNT writes to the terminal carry bells.
wait_for_bell_writes() {
  for _ in $(seq 100); do
    (($(bell_writes | wc -l) >= $1)) && return 0
    sleep 0.1
  done
  e2e_fail "$(bell_writes | wc -l) writes to the terminal carry bells, not $1"
}

wait_for_bell_writes 1
e2e_keys Z  # no item of the main menu starts with Z
wait_for_bell_writes 2
e2e_keys Z
wait_for_bell_writes 3
e2e_keys E
[[ "$(e2e_exit_status)" == 0 ]] || e2e_fail "ztk did not end well"

bell_writes >"$E2E_DIR/bells"
per_write=$(while read -r line; do grep -o '\\x07' <<<"$line" | wc -l; done <"$E2E_DIR/bells" |
  paste -sd ' ')
echo "bells per write: $per_write"
[[ "$per_write" == "$BELLS 1 1" ]] ||
  e2e_fail "the bells reached the terminal as $per_write per write, not $BELLS 1 1"
echo "PASS"
