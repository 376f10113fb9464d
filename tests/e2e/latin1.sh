#!/usr/bin/env bash
# The terminal platform in a Latin-1 locale, through the key probe next to ztk: letters
# that Latin-1 and code page 437 both hold are sent to the terminal as themselves (é as
# the Latin-1 byte E9h) and box drawing as the terminal's line-drawing set; a typed
# Latin-1 letter arrives as its code page 437 byte, and one that code page 437 lacks is
# refused without taking the key after it. The locale is made for the test with
# localedef; without the locale sources the test has nothing to run on and passes.
set -euo pipefail
ZTK=$1
PROBE="$(cd "$(dirname "$ZTK")" && pwd)/ztk_keyprobe"
source "$(dirname "$0")/tmux_session.bash"
[[ -x "$PROBE" ]] || e2e_fail "no key probe at $PROBE"

LOCALES="$E2E_DIR/locales"
mkdir "$LOCALES"
if ! localedef -i en_US -f ISO-8859-1 "$LOCALES/en_US.ISO-8859-1" >/dev/null 2>&1; then
  echo "no Latin-1 locale can be made here: skipped"
  exit 0
fi

OUT="$E2E_DIR/output"
: >"$OUT"
e2e_start "$E2E_DIR" sleep 600
e2e_window latin1 env LOCPATH="$LOCALES" LC_ALL=en_US.ISO-8859-1 "$PROBE"
E2E_TARGET=e2e:latin1
e2e_wait_for 0 12 "keys (q ends):"
# The screen drawn anew (Ctrl-L) into the recorded output.
e2e_tmux pipe-pane -o -t "$E2E_TARGET" "cat >>'$OUT'"
e2e_tmux send-keys -t "$E2E_TARGET" C-l
tries=100
until LC_ALL=C grep -q -a $'glyphs: .*\xE9' "$OUT"; do
  ((tries-- > 0)) || e2e_fail "é was not sent as the Latin-1 byte E9h"
  sleep 0.1
done
acs_on=$(tput -T "$(e2e_terminal_type)" smacs 2>/dev/null || true)
if [[ -n "$acs_on" ]]; then
  LC_ALL=C grep -q -a -F "$acs_on" "$OUT" || e2e_fail "box drawing did not use the line-drawing set"
fi

e2e_tmux send-keys -t "$E2E_TARGET" -H e9  # é
e2e_wait_for 0 13 "key 1: ch=130 code=0 "
e2e_tmux send-keys -t "$E2E_TARGET" -H a4 62  # ¤, which code page 437 lacks, then b
e2e_wait_for 0 13 "key 2: ch=98 code=0 "
e2e_tmux send-keys -t "$E2E_TARGET" q
status=$(e2e_exit_status)
[[ "$status" == 0 ]] || e2e_fail "the probe ended with status $status"
echo "PASS"
