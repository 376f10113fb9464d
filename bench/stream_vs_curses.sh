#!/usr/bin/env bash
# Bytes the terminal stream sends against those of an earlier build of the program that
# drew through the curses library, on the same walks (screens/*.walk: the chart, the job
# form, the report preview) under each terminal type, with the screens each leaves after
# every key replayed in an emulated terminal (libvterm) and compared. A measurement, not
# a test: it prints one line a walk and terminal type and a total a terminal type.
#
# Usage: bench/stream_vs_curses.sh NEW_ZTK OLD_ZTK E2E_HELPER [TERM...]
#   NEW_ZTK, OLD_ZTK  the two programs (the old one built from an earlier commit, e.g.
#                     git worktree add /tmp/old 92e7580; build only its ztk target)
#   E2E_HELPER        build/ztk_e2e_helper, which writes the project of 40 jobs
#   TERM...           default: vt100 vt220 linux screen tmux-256color xterm-256color
# Needs libvterm-dev (the replay is compiled on the fly) and /usr/bin/python3.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
NEW=$(realpath "$1")
OLD=$(realpath "$2")
HELPER=$(realpath "$3")
shift 3
TERMS=("$@")
((${#TERMS[@]} > 0)) || TERMS=(vt100 vt220 linux screen tmux-256color xterm-256color)
WORK=$(mktemp -d /tmp/stream-vs-curses.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cc -O2 -o "$WORK/vterm_screens" "$HERE/screens/vterm_screens.c" -lvterm

# walk PROGRAM TERM WALK OUT: runs the program through the walk in a fresh directory.
walk() {
  local program=$1 term=$2 walk=$3 out=$4 start="$WORK/start"
  rm -rf "$start" && mkdir -p "$start"
  (cd "$start" && "$HELPER" project CHART.DAT 40 >/dev/null)
  # The colour-monitor question comes first where the terminal has colours.
  if (($(tput -T "$term" colors 2>/dev/null || echo 0) >= 8)); then
    { echo y; cat "$walk"; } >"$WORK/keys"
  else
    cp "$walk" "$WORK/keys"
  fi
  (cd "$start" && LANG=C.UTF-8 LC_ALL=C.UTF-8 /usr/bin/python3 "$HERE/screens/pty_walk.py" \
    "$term" 80 25 "$out" "$WORK/keys" "$program")
}

bytes_of() {
  cat "$1"/*.out | wc -c
}

printf '%-16s %-8s %9s %9s %7s  %s\n' TERM walk stream curses ratio screens
for term in "${TERMS[@]}"; do
  total_new=0
  total_old=0
  for walk_file in "$HERE"/screens/*.walk; do
    name=$(basename "$walk_file" .walk)
    rm -rf "$WORK/new" "$WORK/old"
    walk "$NEW" "$term" "$walk_file" "$WORK/new"
    walk "$OLD" "$term" "$walk_file" "$WORK/old"
    new_bytes=$(bytes_of "$WORK/new")
    old_bytes=$(bytes_of "$WORK/old")
    "$WORK/vterm_screens" 25 80 "$WORK"/new/*.out >"$WORK/new.screens"
    "$WORK/vterm_screens" 25 80 "$WORK"/old/*.out >"$WORK/old.screens"
    if cmp -s "$WORK/new.screens" "$WORK/old.screens"; then
      same=same
    else
      same="DIFFER at $(diff "$WORK/new.screens" "$WORK/old.screens" | head -1)"
      [[ -z "${KEEP_SCREENS:-}" ]] || cp "$WORK/new.screens" "$WORK/old.screens" "$KEEP_SCREENS/"
    fi
    printf '%-16s %-8s %9d %9d %7.2f  %s\n' "$term" "$name" "$new_bytes" "$old_bytes" \
      "$(echo "$new_bytes / $old_bytes" | bc -l)" "$same"
    total_new=$((total_new + new_bytes))
    total_old=$((total_old + old_bytes))
  done
  printf '%-16s %-8s %9d %9d %7.2f\n' "$term" all "$total_new" "$total_old" \
    "$(echo "$total_new / $total_old" | bc -l)"
done
