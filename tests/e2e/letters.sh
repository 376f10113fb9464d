#!/usr/bin/env bash
# Letters beyond ASCII in the real program, in a UTF-8 locale: "Café Müller ß ñ" typed
# into the project title and pasted into a job name is shown as typed and saved as code
# page 437 bytes; letters it lacks take their plain form ("Łódź" – ok… is "Lódz" - ok...),
# and € (which has none) is refused and the letter after it kept.
# Under LC_ALL=C, where the locale says nothing of bytes above ASCII, such bytes are
# refused alone and what follows them is kept.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"
unset NO_COLOR

[[ "$(e2e_locale)" != C ]] || { echo "no UTF-8 locale: skipped"; exit 0; }

START="$E2E_DIR/start"
mkdir "$START"
readonly LETTERS="Café Müller ß ñ"
readonly LETTERS_CP437=$'Caf\x82 M\x81ller \xE1 \xA4'

# wait_row ROW TEXT: waits until row ROW begins with TEXT (compared as characters, which
# e2e_wait_for, counting bytes, cannot do beyond ASCII).
wait_row() {
  local tries=100
  while ((tries-- > 0)); do
    [[ "$(e2e_row "$1")" == "$2"* ]] && return 0
    sleep 0.1
  done
  e2e_fail "row $1 does not begin with \"$2\""
}

paste_text() {
  e2e_tmux set-buffer -b letters -- "$1"
  e2e_tmux paste-buffer -b letters -t "$E2E_TARGET"
}

# add_job TEXT-COMMAND...: on the time schedule screen, a job of 3 days after the last
# one whose name the command types.
add_job() {
  e2e_keys A
  e2e_wait_for 0 20 "Add after job"
  e2e_keys A
  e2e_wait_for 0 20 "Name of the job"
  e2e_keys N
  e2e_wait_for 0 20 "Enter a string of up to 30 characters"
  "$@"
  e2e_keys Enter
  e2e_wait_for 0 20 "Job length in integer Days"
  e2e_keys J
  e2e_wait_for 0 20 "Enter an integer number of Days"
  e2e_keys 3 Enter
  e2e_wait_for 0 20 "Other jobs that must be completed first"
  e2e_keys A
  e2e_wait_for 0 20 "Add a new job to the list"
}

e2e_start "$START" "$ZTK"
e2e_to_main_menu
e2e_title_prompt
e2e_keys -l "$LETTERS"
e2e_keys Enter
wait_row 2 "   Title=$LETTERS"
e2e_keys Q
e2e_wait_for 0 21 "Descrip"
e2e_keys S
e2e_wait_for 0 0 "Project Schedule"
add_job paste_text "$LETTERS"
wait_row 3 "  1 Café Müller "
add_job e2e_keys -l "x€y ♥z"
e2e_wait_for 0 4 "  2 xy z "
add_job paste_text "“Łódź” – ok…"
wait_row 5 '  3 "Lódz" - ok. '
e2e_keys Q
e2e_wait_for 0 21 "Descrip"
e2e_keys Q
e2e_wait_for 0 13 " Changed= Yes"
e2e_keys S
e2e_wait_for 0 6 "* [New name]"
e2e_keys Enter
e2e_wait_for 0 20 "Enter new file name  (ESC to cancel)"
e2e_keys LETTERS Enter
e2e_wait_for 0 11 "    File= LETTERS.DAT"

found=$(LC_ALL=C grep -c -a -F "$LETTERS_CP437" "$START/LETTERS.DAT" || true)
((found >= 1)) || e2e_fail "LETTERS.DAT does not hold the code page 437 bytes"
# The title and the job name: two places, both in code page 437.
count=$(LC_ALL=C grep -o -a -F "$LETTERS_CP437" "$START/LETTERS.DAT" | wc -l)
((count == 2)) || e2e_fail "LETTERS.DAT holds the letters $count times, not twice"
LC_ALL=C grep -q -a -F "xy z" "$START/LETTERS.DAT" || e2e_fail "the refused letters took others"
LC_ALL=C grep -q -a -F $'"L\xA2dz" - ok...' "$START/LETTERS.DAT" || e2e_fail "no plain forms saved"
e2e_keys E
e2e_exit_status >/dev/null

# --- LC_ALL=C: each byte of é is refused alone, the rest of the paste is kept.
cd "$START"
e2e_window plain env LC_ALL=C "$ZTK"
E2E_TARGET=e2e:plain
e2e_wait_for 0 20 "Proceed"
e2e_keys Enter
e2e_wait_for 30 0 "Zentrova Main Menu"
e2e_title_prompt
paste_text "Café Bar"
e2e_keys Enter
e2e_wait_for 0 2 "   Title=Caf Bar"
# The program ends (keeping the changed project in a recovery file) before the scratch
# directory goes.
kill -TERM "$(e2e_pid)"
e2e_exit_status >/dev/null
echo "PASS"
