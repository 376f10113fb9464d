#!/usr/bin/env bash
# The real program's batch outputs are written as Save writes a project: whatever -o
# names that is not a regular file (a FIFO, a device, a directory, a socket, stdout as a
# pipe) or is the input itself through a link is refused at once and left as it was; a
# full disk, a file size limit or a signal at any step of a replace leaves the old file
# or the new one whole and no hidden temporary; what a SIGKILL leaves hidden is found by
# the next run (the previous version becomes NAME.BAK or a noted recovery file).
# It runs in a mount namespace of its own, for a small file system that can fill up.
set -euo pipefail
if [[ -z "${ZTK_PRIVATE_MOUNTS:-}" ]]; then
  export ZTK_PRIVATE_MOUNTS=1
  if [[ "$(id -u)" == 0 ]]; then
    exec unshare -m --propagation private bash "$0" "$@"
  fi
  exec unshare -rm bash "$0" "$@"
fi
ZTK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/tmux_session.bash"
e2e_need_helper
command -v strace >/dev/null || e2e_fail "strace is not installed (make test installs it)"
unset TERM

D="$E2E_DIR/plans"
OUT="$E2E_DIR/out"
mkdir -p "$D" "$OUT"
(cd "$D" && "$HELPER" project CHART.DAT 12) || e2e_fail "the helper wrote no project"
cp "$D/CHART.DAT" "$OUT/chart.orig"

# run EXPECTED_STATUS COMMAND...: the command, its output in $OUT/stdout and $OUT/stderr.
run() {
  local expected=$1 status=0
  shift
  # (the shell's own note of a command ended by a signal is not wanted)
  { timeout 20 "$@" </dev/null >"$OUT/stdout" 2>"$OUT/stderr" || status=$?; } 2>/dev/null
  [[ "$status" == "$expected" ]] ||
    e2e_fail "$* ended with $status, not $expected: $(cat "$OUT/stderr")"
}
said() {
  grep -qF -- "$1" "$OUT/stderr" || e2e_fail "stderr lacks '$1': $(cat "$OUT/stderr")"
}
no_hidden_files() {
  local left
  left=$(find "$1" -maxdepth 1 -name '.*' ! -name . | head -n 3)
  [[ -z "$left" ]] || e2e_fail "hidden files left: $left"
}

# --- What -o may not name, each refused at once and left as it is.
mkfifo "$D/fifo"
mkdir "$D/dir"
/usr/bin/python3 -c "import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])" "$D/sock"
ln -s CHART.DAT "$D/link"
ln "$D/CHART.DAT" "$D/hard"
devices=()
if mknod "$D/null" c 1 3 2>/dev/null; then devices=("$D/null"); fi
for target in "$D/fifo" "$D/dir" "$D/sock" "${devices[@]}"; do
  kind=$(stat -c %F "$target")
  for force in --force ""; do
    run 1 "$ZTK" export csv $force -o "$target" "$D/CHART.DAT"
    said "$target: not a regular file"
    [[ "$(stat -c %F "$target")" == "$kind" ]] || e2e_fail "$target is no longer a $kind"
  done
done
for target in "$D/CHART.DAT" "$D/link" "$D/hard"; do
  run 1 "$ZTK" export csv --force -o "$target" "$D/CHART.DAT"
  said "the same file as the input $D/CHART.DAT"
  run 1 "$ZTK" import csv "$target" --force -o "$D/CHART.DAT"
  said "the same file as the input $target"
done
printf 'elsewhere' >"$OUT/elsewhere"
ln -s "$OUT/elsewhere" "$D/OUTSIDE.DAT"
run 1 "$ZTK" import csv "$OUT/chart.orig" --force -o "$D/OUTSIDE.DAT"
said "$D/OUTSIDE.DAT: a symbolic link that leads out of its directory"
[[ "$(cat "$OUT/elsewhere")" == elsewhere ]] || e2e_fail "a link out of the directory was followed"
cmp -s "$D/CHART.DAT" "$OUT/chart.orig" || e2e_fail "the project was written over"
[[ -L "$D/link" ]] || e2e_fail "the link was replaced"
status=0
"$ZTK" export csv --force -o /dev/stdout "$D/CHART.DAT" 2>"$OUT/stderr" | cat >/dev/null ||
  status=$?
[[ "$status" == 1 ]] || e2e_fail "-o /dev/stdout as a pipe ended with $status"
said "/dev/stdout: not a regular file"
run 0 "$ZTK" export csv -o - "$D/CHART.DAT"
head -n 1 "$OUT/stdout" | grep -q '^Number,Name,' || e2e_fail "-o - wrote no CSV on stdout"
cp "$OUT/stdout" "$OUT/chart.csv"
no_hidden_files "$D"

# --- Standard output that cannot be written, also where the report is longer than what
# is held back before the first write: status 1 and why.
for report in summary all; do
  status=0
  "$ZTK" report "$report" "$D/CHART.DAT" >/dev/full 2>"$OUT/stderr" || status=$?
  [[ "$status" == 1 ]] || e2e_fail "report $report to a full stdout ended with $status"
  said "ztk: cannot write the output (No space left on device)"
done

# --- A full disk and a file size limit: the old file stays, nothing hidden is left.
SMALL="$E2E_DIR/small"
mkdir "$SMALL"
mount -t tmpfs -o size=64k tmpfs "$SMALL" || e2e_fail "no tmpfs could be mounted"
trap 'umount "$SMALL" 2>/dev/null || true; e2e_cleanup' EXIT
printf 'old' >"$SMALL/out.xml"
dd if=/dev/zero of="$SMALL/filler" bs=1k 2>/dev/null || true
run 1 "$ZTK" export mspdi --force -o "$SMALL/out.xml" "$D/CHART.DAT"
said "$SMALL/out.xml: E8-No room -- insufficient space on disk"
[[ "$(cat "$SMALL/out.xml")" == old ]] || e2e_fail "the full disk changed the old output"
run 1 "$ZTK" export mspdi -o "$SMALL/new.xml" "$D/CHART.DAT"
[[ ! -e "$SMALL/new.xml" ]] || e2e_fail "a full disk left a part of a new output"
no_hidden_files "$SMALL"
printf 'old' >"$OUT/limited.xml"
for target in "--force -o $OUT/limited.xml" "-o $OUT/new.xml"; do
  status=0
  # shellcheck disable=SC2086 # the option and the file are two words
  (ulimit -f 1 && exec "$ZTK" export mspdi $target "$D/CHART.DAT") \
    </dev/null >/dev/null 2>"$OUT/stderr" || status=$?
  [[ "$status" == 1 ]] || e2e_fail "under ulimit -f the export ended with $status"
  said "E8-No room"
done
[[ "$(cat "$OUT/limited.xml")" == old ]] || e2e_fail "the size limit changed the old output"
[[ ! -e "$OUT/new.xml" ]] || e2e_fail "the size limit left a part of a new output"
no_hidden_files "$OUT"

# --- A signal at each step of a replace: the old or the new version whole, the old one
# as the backup, then the signal's status.
cd "$D"
"$ZTK" import csv "$OUT/chart.csv" -o NEW.DAT 2>/dev/null
cp NEW.DAT "$OUT/new.dat"
while read -r signal step status; do
  cp "$OUT/chart.orig" CHART.DAT
  rm -f CHART.BAK
  run "$status" strace -o /dev/null -e trace=rename,fsync \
    -e "inject=$step:signal=$signal:when=1" "$ZTK" import csv "$OUT/chart.csv" -o CHART.DAT --force
  if [[ "$step" == fsync ]]; then
    cmp -s CHART.DAT "$OUT/chart.orig" || e2e_fail "$signal while writing changed CHART.DAT"
  else
    cmp -s CHART.DAT "$OUT/new.dat" || e2e_fail "$signal in the replace left no new CHART.DAT"
    cmp -s CHART.BAK "$OUT/chart.orig" || e2e_fail "$signal in the replace left no CHART.BAK"
  fi
  no_hidden_files "$D"
done <<'CASES'
TERM rename 143
INT rename 130
HUP rename 129
TERM fsync 143
CASES
cp "$OUT/chart.csv" "$OUT/chart.saved"
printf 'old' >"$OUT/signalled.csv"
run 143 strace -o /dev/null -e trace=rename -e inject=rename:signal=TERM:when=1 \
  "$ZTK" export csv --force -o "$OUT/signalled.csv" CHART.DAT
cmp -s "$OUT/signalled.csv" "$OUT/chart.saved" || e2e_fail "TERM in the export's rename"
no_hidden_files "$OUT"

# --- The replaced version becomes CHART.BAK: a CHART.BAK that is not a regular file, or
# that is the plan read, refuses the replace at once, and all stays as it was.
mkfifo "$OUT/backup.fifo"
mkdir "$OUT/backup.dir"
cp "$OUT/chart.csv" "$OUT/backup.plan"
for backup in "$OUT/backup.fifo" "$OUT/backup.dir" "$OUT/backup.plan"; do
  cp "$OUT/chart.orig" CHART.DAT
  rm -f CHART.BAK && mv "$backup" CHART.BAK
  plan="$OUT/chart.csv" && [[ -f CHART.BAK ]] && plan=CHART.BAK
  kind=$(stat -c %F CHART.BAK)
  run 1 "$ZTK" import csv "$plan" -o CHART.DAT --force
  if [[ "$plan" == CHART.BAK ]]; then
    said "CHART.BAK: the same file as the input CHART.BAK"
    cmp -s CHART.BAK "$OUT/chart.csv" || e2e_fail "the plan CHART.BAK was written over"
  else
    said "CHART.BAK: not a regular file"
  fi
  [[ "$(stat -c %F CHART.BAK)" == "$kind" ]] || e2e_fail "CHART.BAK is no longer a $kind"
  cmp -s CHART.DAT "$OUT/chart.orig" || e2e_fail "CHART.DAT was replaced"
  no_hidden_files "$D"
  rm -rf CHART.BAK
done
# --- SIGKILL between the two renamings: the previous version is left hidden, the only
# copy of it; the next run makes it the backup, or a noted recovery file when there is
# one. A temporary a SIGKILL cut short is removed.
kill_in_replace() {
  run 137 strace -o /dev/null -e trace=rename -e inject=rename:signal=KILL:when=2 \
    "$ZTK" import csv "$OUT/chart.csv" -o CHART.DAT --force
  [[ -n "$(find . -maxdepth 1 -name '.CHART.DAT.*.old')" ]] ||
    e2e_fail "no hidden previous version after SIGKILL"
}
cp "$OUT/chart.orig" CHART.DAT
rm -f CHART.BAK ZENTROV.RCV
kill_in_replace
run 0 "$ZTK" report summary CHART.DAT
said "The previous version of B:\\CHART.DAT, left hidden when a run was cut short, is now B:\\CHART.BAK"
cmp -s CHART.BAK "$OUT/chart.orig" || e2e_fail "the rescued backup is not the old version"
cp "$OUT/new.dat" "$OUT/second.dat"
kill_in_replace
run 0 "$ZTK" export dif -o "$OUT/chart.dif" CHART.DAT
said "was kept in B:\\RECOV001.DAT"
cmp -s RECOV001.DAT "$OUT/second.dat" || e2e_fail "the recovery file is not the old version"
grep -qF 'B:\RECOV001.DAT' ZENTROV.RCV || e2e_fail "the recovery file is not noted"
run 137 strace -o /dev/null -e trace=fsync -e inject=fsync:signal=KILL:when=1 \
  "$ZTK" import csv "$OUT/chart.csv" -o CHART.DAT --force
run 0 "$ZTK" report summary CHART.DAT
no_hidden_files "$D"
run 137 strace -o /dev/null -e trace=fsync -e inject=fsync:signal=KILL:when=1 \
  "$ZTK" export csv --force -o "$OUT/signalled.csv" CHART.DAT
[[ -n "$(find "$OUT" -maxdepth 1 -name '.signalled.csv.*')" ]] || e2e_fail "no temporary left"
run 0 "$ZTK" export csv --force -o "$OUT/signalled.csv" CHART.DAT
no_hidden_files "$OUT"
echo "batch outputs: ok"
