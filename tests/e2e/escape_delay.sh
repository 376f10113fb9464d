#!/usr/bin/env bash
# ESCDELAY from the environment sets how long an Esc waits for the rest of a key
# sequence, through the key probe next to ztk. With the default (25 ms) a lone Esc is a
# key at once, and the bytes of an arrow key's sequence that come well after it are
# keys of their own. With a long delay the same Esc is no key yet a second later, the
# late rest of the sequence still makes it the arrow key, and a lone Esc becomes a key
# once the delay has passed. The outcomes are compared, not the times they took: the
# gaps waited for are far from both delays.
set -euo pipefail
ZTK=$1
PROBE="$(cd "$(dirname "$ZTK")" && pwd)/ztk_keyprobe"
source "$(dirname "$0")/tmux_session.bash"
[[ -x "$PROBE" ]] || e2e_fail "no key probe at $PROBE"

readonly LONG_DELAY_MS=6000

count=0
expect_key() {
  count=$((count + 1))
  e2e_wait_for 0 13 "key $count: $1 " "${2:-10}"
}

# no_key_yet: the probe has shown no key beyond the last one expected.
no_key_yet() {
  [[ "$(e2e_row 13)" != "key $((count + 1)):"* ]] || e2e_fail "$1"
}

# --- The default: the Esc is a key without anything after it, and the "[" and "A" sent
# after it are keys of their own, not the Up arrow.
e2e_start "$E2E_DIR" env -u ESCDELAY "$PROBE"
e2e_wait_for 0 12 "keys (q ends):"
e2e_keys Escape
expect_key "ch=27 code=0"
e2e_keys -l "["
expect_key "ch=91 code=0"
e2e_keys A
expect_key "ch=65 code=0"
e2e_keys q
[[ "$(e2e_exit_status)" == 0 ]] || e2e_fail "the probe did not end well"

# --- A long delay: the Esc waits, the late "[A" makes it the Up arrow.
e2e_window long env ESCDELAY="$LONG_DELAY_MS" "$PROBE"
E2E_TARGET=e2e:long
count=0
e2e_wait_for 0 12 "keys (q ends):"
e2e_keys Escape
sleep 1
no_key_yet "with ESCDELAY=$LONG_DELAY_MS an Esc was a key within a second"
e2e_keys -l "[A"
expect_key "ch=0 code=3"
# A lone Esc is a key once the delay has passed.
e2e_keys Escape
sleep 1
no_key_yet "with ESCDELAY=$LONG_DELAY_MS a lone Esc was a key within a second"
expect_key "ch=27 code=0" $((LONG_DELAY_MS / 1000 + 10))
e2e_keys q
[[ "$(e2e_exit_status)" == 0 ]] || e2e_fail "the probe did not end well"
echo "PASS"
