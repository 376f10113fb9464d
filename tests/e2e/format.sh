#!/usr/bin/env bash
# The real program formats the diskette of drive A (DISKA.IMG in its start directory)
# from the main menu, and the result is a 160 KB diskette that other tools take as it is:
# the directory can be listed, files copied onto it and back unchanged, and a file system
# check finds nothing to mend. Skipped when those tools are not installed.
set -euo pipefail
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
PATH=$PATH:/usr/sbin:/sbin
for tool in mdir mcopy fsck.fat; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 0
  fi
done
source "$(dirname "$0")/tmux_session.bash"

start="$E2E_DIR/start"
mkdir "$start"
e2e_start "$start" "$ZTK"
e2e_wait_for 28 0 "Z e n t r o v a"

# No to the colour-monitor question of a first run, Proceed from the start-up menu.
e2e_tmux send-keys -t "$E2E_TARGET" Escape
e2e_wait_for 0 21 "Proceed"
e2e_tmux send-keys -t "$E2E_TARGET" Enter
e2e_wait_for 0 2 "Program Status:"

e2e_tmux send-keys -t "$E2E_TARGET" F
e2e_wait_for 0 20 "Format which drive?"
e2e_tmux send-keys -t "$E2E_TARGET" a Enter
e2e_wait_for 20 12 "Insert disk to be formatted into drive A"
e2e_tmux send-keys -t "$E2E_TARGET" y
e2e_wait_for 0 2 "Program Status:" 30
[[ "$(e2e_text_at 0 23 3)" != E* ]] || e2e_fail "formatting reported an error"

e2e_tmux send-keys -t "$E2E_TARGET" E
status=$(e2e_exit_status)
[[ "$status" == 0 ]] || e2e_fail "ztk ended with status $status"

image="$start/DISKA.IMG"
[[ -f "$image" ]] || e2e_fail "no DISKA.IMG was written"
size=$(stat -c %s "$image")
[[ "$size" == 163840 ]] || e2e_fail "DISKA.IMG holds $size bytes, not 163840"

# mtools reads no configuration of this machine's or user's, only the image named.
export MTOOLSRC=/dev/null
check() {
  local output
  if ! output=$("$@" 2>&1); then
    echo "$output" >&2
    e2e_fail "$* failed"
  fi
  printf '%s\n' "$output"
}

listing=$(check mdir -i "$image" ::)
# Empty, with all 313 clusters of 512 bytes free.
grep -q "^No files" <<<"$listing" || e2e_fail "a new diskette is not empty: $listing"
grep -q "160 256 bytes free" <<<"$listing" || e2e_fail "wrong free space: $listing"

# A small file and one that spans many clusters.
printf 'Bridge over the river\r\n' >"$E2E_DIR/NOTE.TXT"
head -c 40000 /dev/urandom >"$E2E_DIR/PLAN.DAT"
check mcopy -i "$image" "$E2E_DIR/NOTE.TXT" "$E2E_DIR/PLAN.DAT" :: >/dev/null
listing=$(check mdir -i "$image" ::)
grep -q "^NOTE  *TXT" <<<"$listing" || e2e_fail "NOTE.TXT is not listed: $listing"
grep -q "^PLAN  *DAT  *40000" <<<"$listing" || e2e_fail "PLAN.DAT is not listed: $listing"

mkdir "$E2E_DIR/back"
check mcopy -i "$image" ::NOTE.TXT ::PLAN.DAT "$E2E_DIR/back" >/dev/null
cmp "$E2E_DIR/NOTE.TXT" "$E2E_DIR/back/NOTE.TXT" || e2e_fail "NOTE.TXT came back changed"
cmp "$E2E_DIR/PLAN.DAT" "$E2E_DIR/back/PLAN.DAT" || e2e_fail "PLAN.DAT came back changed"

report=$(check fsck.fat -n "$image")
# One cluster for NOTE.TXT, 79 for the 40000 bytes of PLAN.DAT.
grep -q "2 files, 80/313 clusters" <<<"$report" || e2e_fail "fsck.fat said: $report"
echo "PASS"
