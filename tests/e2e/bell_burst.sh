#!/usr/bin/env bash
# A burst of bells in one command reaches the terminal in one write, every bell in it.
# The burst: a project of one chain of 300 jobs stored last job first, so that loading it
# finds 299 prerequisites out of order and sounds one error beep for each while it puts
# the jobs in order. The real program runs under strace, which records every write to
# the terminal with all its bytes; the bells are the BEL bytes (07h) in them, since no
# other output of the program holds that byte.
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
e2e_keys E
[[ "$(e2e_exit_status)" == 0 ]] || e2e_fail "ztk did not end well"

# The writes to the terminal (standard output) that carry bells, one line each; strace
# shows every byte as \xHH, so a bell is the text \x07 and nothing else.
grep -E '^[0-9]+ +write\(1, "' "$TRACE" >"$E2E_DIR/terminal" ||
  e2e_fail "strace recorded no write to the terminal"
writes=$(grep -c '\\x07' "$E2E_DIR/terminal" || true)
bells=$(grep -o '\\x07' "$E2E_DIR/terminal" | wc -l)
echo "bells: $bells in $writes write(s)"
((bells == BELLS)) || e2e_fail "$bells bells reached the terminal, not $BELLS"
((writes == 1)) || e2e_fail "the $bells bells took $writes writes, not one"
echo "PASS"
