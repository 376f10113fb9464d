# Helpers for the end-to-end tests: a private tmux server with one detached 80x25 session,
# reading the screen back, and waiting for text to appear. Sourced by the tests/e2e/*.sh
# scripts; the server and the scratch directory go away when the script ends.

e2e_fail() {
  echo "FAIL: $*" >&2
  if [[ -n "${E2E_SOCKET:-}" ]]; then
    echo "--- the screen:" >&2
    e2e_tmux capture-pane -p -t "$E2E_TARGET" >&2 || true
  fi
  exit 1
}

# tmux with its input from /dev/null, which also keeps a closed input from being
# mistaken for one of the server's own files.
e2e_tmux() {
  tmux -L "$E2E_SOCKET" "$@" </dev/null
}

e2e_cleanup() {
  if [[ -n "${E2E_SOCKET:-}" ]]; then
    tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET"
  fi
  if [[ -n "${E2E_DIR:-}" ]]; then
    rm -rf "$E2E_DIR"
  fi
}

# The first terminal type for tmux that this system describes.
e2e_terminal_type() {
  local type
  for type in tmux-256color screen-256color screen; do
    if infocmp "$type" >/dev/null 2>&1; then
      echo "$type"
      return 0
    fi
  done
  return 1
}

# A UTF-8 locale for the programs in the panes, or C when there is none.
e2e_locale() {
  local name
  name=$(locale -a 2>/dev/null | grep -iE '^c\.utf-?8$' | head -n 1)
  echo "${name:-C}"
}

# The pane command that runs COMMAND... for the window NAME and records the pid of the
# running command and its exit status in the scratch directory. tmux itself cannot be
# relied on for the status: it sometimes leaves an ended program unreaped.
e2e_recorded() {
  local name=$1
  shift
  if [[ ! -x "$E2E_DIR/record" ]]; then
    cat >"$E2E_DIR/record" <<'RUN'
#!/usr/bin/env bash
out=$1
shift
bash -c 'echo $$ >"$0"; exec "$@"' "$out.pid" "$@"
echo $? >"$out.status"
RUN
    chmod +x "$E2E_DIR/record"
  fi
  printf '%q ' "$E2E_DIR/record" "$E2E_DIR/$name" "$@"
}

# The size of the terminal e2e_start opens, and the locale of the programs in it; a test
# may set them before it starts.
E2E_COLS=80
E2E_ROWS=25
E2E_LOCALE=

# e2e_start DIR COMMAND...: a fresh server with a session whose window "main" runs
# COMMAND in DIR on a terminal of E2E_COLS by E2E_ROWS (80x25 unless set).
e2e_start() {
  local dir=$1
  shift
  command -v tmux >/dev/null || e2e_fail "tmux is not installed"
  local type
  type=$(e2e_terminal_type) || e2e_fail "no terminal description for tmux is installed"
  cat >"$E2E_DIR/tmux.conf" <<CONF
set -g default-terminal "$type"
set -g remain-on-exit on
set -g history-limit 0
CONF
  tmux -L "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" new-session -d -x "$E2E_COLS" -y "$E2E_ROWS" \
    -s e2e -n main -c "$dir" -e "LC_ALL=${E2E_LOCALE:-$(e2e_locale)}" "$(e2e_recorded main "$@")" \
    </dev/null || e2e_fail "tmux could not start a session"
}

# e2e_window NAME COMMAND...: one more window of the session running COMMAND.
e2e_window() {
  local name=$1
  shift
  e2e_tmux new-window -d -t e2e -n "$name" "$(e2e_recorded "$name" "$@")"
}

# The window that e2e_row and the functions built on it read: "main" unless a test sets
# another.
E2E_TARGET=e2e:main

# e2e_row ROW: the text of one row of the screen.
e2e_row() {
  e2e_tmux capture-pane -p -t "$E2E_TARGET" -S "$1" -E "$1"
}

# e2e_row_styled ROW: one row of the screen with the escape sequences of its colours.
e2e_row_styled() {
  e2e_tmux capture-pane -p -e -t "$E2E_TARGET" -S "$1" -E "$1"
}

# e2e_text_at COL ROW LENGTH: LENGTH characters of the screen from (COL,ROW).
e2e_text_at() {
  local line
  line=$(e2e_row "$2")
  printf '%-80s' "$line" | cut -c "$(($1 + 1))-$(($1 + $3))"
}

# e2e_wait_for COL ROW TEXT [SECONDS]: waits until TEXT stands at (COL,ROW).
e2e_wait_for() {
  local col=$1 row=$2 text=$3 tries=$((${4:-10} * 10))
  while ((tries-- > 0)); do
    [[ "$(e2e_text_at "$col" "$row" "${#text}")" == "$text" ]] && return 0
    sleep 0.1
  done
  e2e_fail "\"$text\" did not appear at column $col of row $row"
}

# e2e_wait_for_file FILE [SECONDS]: waits until FILE exists.
e2e_wait_for_file() {
  local tries=$((${2:-10} * 10))
  while ((tries-- > 0)); do
    [[ -e "$1" ]] && return 0
    sleep 0.1
  done
  e2e_fail "$1 was not written"
}

# e2e_pid [NAME]: the process id of the command of the window NAME (default: the one
# E2E_TARGET names), once it runs.
e2e_pid() {
  local file="$E2E_DIR/${1:-${E2E_TARGET#e2e:}}.pid"
  e2e_wait_for_file "$file"
  cat "$file"
}

# e2e_exit_status [SECONDS]: waits until the command of the window has ended and prints
# its exit status (128 + N when signal N ended it).
e2e_exit_status() {
  local file="$E2E_DIR/${E2E_TARGET#e2e:}.status"
  e2e_wait_for_file "$file" "${1:-10}"
  cat "$file"
}

# e2e_keys KEY...: sends keys to the window E2E_TARGET names.
e2e_keys() {
  e2e_tmux send-keys -t "$E2E_TARGET" "$@"
}

# e2e_to_main_menu: from the start of a run without a settings file to the main menu,
# with no colour monitor.
e2e_to_main_menu() {
  e2e_wait_for 28 0 "Z e n t r o v a"
  e2e_keys Escape
  e2e_wait_for 0 21 "Proceed"
  e2e_keys Enter
  e2e_wait_for 30 0 "Zentrova Main Menu"
}

# e2e_title_prompt: from the main menu to the prompt for the project title.
e2e_title_prompt() {
  e2e_keys M
  e2e_wait_for 0 21 "Descrip"
  e2e_keys D
  e2e_wait_for 0 21 "Projtitle"
  e2e_keys P
  e2e_wait_for 0 20 "Enter a string of up to 30 characters"
}

# e2e_running PID: true while the process runs.
e2e_running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ "$state" != Z* ]]
}

# e2e_wait_until_gone PID: waits until the process has ended.
e2e_wait_until_gone() {
  for _ in $(seq 100); do
    e2e_running "$1" || return 0
    sleep 0.1
  done
  e2e_fail "ztk is still running when it should have ended"
}

# e2e_change_title TITLE: from the main menu, the project title becomes TITLE (unsaved).
e2e_change_title() {
  e2e_title_prompt
  e2e_keys "$1" Enter
  e2e_wait_for 0 2 "   Title=$1"
}

# e2e_need_helper: HELPER becomes the test helper built beside the program ZTK names.
e2e_need_helper() {
  HELPER="$(dirname "$ZTK")/ztk_e2e_helper"
  [[ -x "$HELPER" ]] || e2e_fail "no helper at $HELPER"
}

E2E_DIR=$(mktemp -d /tmp/ztk-e2e-XXXXXX)
E2E_SOCKET="ztk-e2e-$$-$RANDOM"
trap e2e_cleanup EXIT
