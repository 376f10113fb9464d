#!/usr/bin/env bash
# Plans that carry terminal commands in their names and values, imported and reported
# by the real program in a tmux pane: the notes, the errors and the report show every
# control character as an escape, so the pane's title and the text already on the
# screen stay as they were.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"

WORK="$E2E_DIR/work"
mkdir "$WORK"
ESC=$'\e'
BEL=$'\a'
ATTACK="$ESC]0;PWNED$BEL$ESC[2J"
# XML holds no ESC, but C1 controls and carriage returns as character references.
# A name with a C1 control in UTF-8 and a raw CSI byte, letters code page 437 holds at
# 80h and 9Bh, and the clearing sequence; a length that echoes the attack in the error.
printf 'Number,Name,Length\r\n1,"%s \xc2\x9b2J \xc3\x87\xc2\xa2",2\r\n' "$ATTACK" >"$WORK/names.csv"
printf 'Number,Name,Length\r\n1,Dig,"%s"\r\n' "$ATTACK" >"$WORK/length.csv"
printf 'Number,Name,Length\r\n1,Dig,2\x9b2J\r\n' >"$WORK/byte.csv"
cat >"$WORK/plan.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Project xmlns="http://schemas.microsoft.com/project">
  <StartDate>2027-01-04T08:00:00</StartDate>
  <Tasks>
    <Task><UID>1</UID><ID>1</ID><Name>&#x9b;2J&#13;Base</Name><Duration>PT8H0M0S</Duration>
      <ConstraintType>1</ConstraintType></Task>
  </Tasks>
</Project>
XML
sed 's|<Duration>PT8H0M0S|<Duration>P\&#13;T8H\&#x9b;2J|' "$WORK/plan.xml" >"$WORK/bad.xml"

cat >"$WORK/run.sh" <<RUN
#!/usr/bin/env bash
printf '\e]2;KEPT\e\\\\'
echo "BEFORE THE COMMANDS"
"$ZTK" import csv names.csv -o NAMES.DAT
"$ZTK" import csv length.csv -o LENGTH.DAT
"$ZTK" import csv byte.csv -o BYTE.DAT
"$ZTK" import mspdi plan.xml -o PLAN.DAT
"$ZTK" import mspdi bad.xml -o BAD.DAT
"$ZTK" report listing NAMES.DAT | grep -a PWNED
echo "ALL DONE"
exec sleep 600
RUN
chmod +x "$WORK/run.sh"

E2E_COLS=160
E2E_ROWS=80
e2e_start "$WORK" "$WORK/run.sh"
tries=100
until e2e_tmux capture-pane -p -t "$E2E_TARGET" | grep -q "ALL DONE"; do
  ((tries-- > 0)) || e2e_fail "the commands did not end"
  sleep 0.1
done
screen=$(e2e_tmux capture-pane -p -t "$E2E_TARGET")
title=$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_title}')
[[ "$title" == KEPT ]] || e2e_fail "the pane's title became \"$title\""
[[ "$(e2e_row 0)" == "BEFORE THE COMMANDS" ]] || e2e_fail "the screen was cleared"
expect() {
  grep -q -F -- "$1" <<<"$screen" || e2e_fail "the screen does not show: $1"
}
expect 'names.csv: job 1 "\x1b]0;PWNED\x07\x1b[2J \x9b2J Ç¢": name has letters code page 437 lacks'
expect 'length.csv: line 2, Length: not a whole number from 0 to 999: "\x1b]0;PWNED\x07\x1b[2J"'
# A table that is not UTF-8 is read as Windows-1252, where 9Bh is a letter.
expect 'byte.csv: line 2, Length: not a whole number from 0 to 999: "2›2J"'
expect 'plan.xml: task 1 "\x9b2J\rBase": "as late as possible" left out'
expect 'bad.xml: line 5: <Duration> is not a duration: "P\rT8H\x9b2J"'
# The report in the locale's encoding.
[[ $(grep -c -F 'Ç¢' <<<"$screen") -ge 2 ]] || e2e_fail "the report did not show Ç¢"

# The bytes of the .TXT file (80h, 9Bh) asked for on a terminal are shown as text too.
e2e_window raw bash -c "printf '\\e]2;KEPT\\e\\\\'; '$ZTK' report listing --encoding cp437 '$WORK/NAMES.DAT'; exec sleep 600"
E2E_TARGET=e2e:raw
tries=100
until e2e_tmux capture-pane -p -t "$E2E_TARGET" | grep -q "PWNED"; do
  ((tries-- > 0)) || e2e_fail "the report did not come"
  sleep 0.1
done
sleep 0.5
title=$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_title}')
[[ "$title" == KEPT ]] || e2e_fail "the report set the pane's title to \"$title\""
e2e_tmux capture-pane -p -t "$E2E_TARGET" | grep -q -F 'Ç¢' || e2e_fail "the report did not show Ç¢"

# In a Latin-1 locale the report's letters are Latin-1 bytes (Ç C7h, ¢ A2h), and no byte of
# 80h-9Fh is sent; the locale is made for the test, as latin1.sh makes it.
LOCALES="$E2E_DIR/locales"
mkdir "$LOCALES"
if localedef -i en_US -f ISO-8859-1 "$LOCALES/en_US.ISO-8859-1" >/dev/null 2>&1; then
  LOCPATH="$LOCALES" LC_ALL=en_US.ISO-8859-1 "$ZTK" report listing "$WORK/NAMES.DAT" \
    >"$E2E_DIR/latin1.txt"
  LC_ALL=C grep -q -a $'\xc7\xa2' "$E2E_DIR/latin1.txt" || e2e_fail "no Latin-1 Ç¢ in the report"
  ! LC_ALL=C grep -q -a $'[\x80-\x9f]' "$E2E_DIR/latin1.txt" ||
    e2e_fail "the Latin-1 report holds bytes 80h-9Fh"
fi
echo "PASS"
