#!/usr/bin/env bash
# Processor time per key of a sideways scroll of the time schedule chart with the key
# held down (each key drawn), for the program and an earlier build that drew through the
# curses library: the walk screens/held/sideways.walk (200 keys) less the same start
# without them (screens/held/sideways_base.walk), from the resource usage of the process,
# the median of a few runs. A measurement, not a test.
#
# Usage: bench/sideways_cpu.sh NEW_ZTK OLD_ZTK E2E_HELPER [TERM] [RUNS]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
NEW=$(realpath "$1")
OLD=$(realpath "$2")
HELPER=$(realpath "$3")
TERM_TYPE=${4:-xterm-256color}
RUNS=${5:-5}
KEYS=200
WORK=$(mktemp -d /tmp/sideways-cpu.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# cpu PROGRAM WALK: the microseconds of processor time the program took on the walk.
cpu() {
  local start="$WORK/start"
  rm -rf "$start" "$WORK/out" && mkdir -p "$start"
  (cd "$start" && "$HELPER" project CHART.DAT 40 >/dev/null)
  { echo y; cat "$2"; } >"$WORK/keys"
  (cd "$start" && LANG=C.UTF-8 LC_ALL=C.UTF-8 /usr/bin/python3 "$HERE/screens/pty_walk.py" \
    "$TERM_TYPE" 80 25 "$WORK/out" "$WORK/keys" "$1")
  cat "$WORK/out/cpu"
}

median() {
  sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}

# per_key PROGRAM: the processor time of the held keys of one run, in microseconds.
per_key() {
  local held base
  held=$(cpu "$1" "$HERE/screens/held/sideways.walk")
  base=$(cpu "$1" "$HERE/screens/held/sideways_base.walk")
  echo $((held - base))
}

# The two programs take turns, run by run, so that both meet the machine as it is.
for ((run = 0; run < RUNS; ++run)); do
  per_key "$NEW" >>"$WORK/NEW"
  per_key "$OLD" >>"$WORK/OLD"
done
new=$(median <"$WORK/NEW")
old=$(median <"$WORK/OLD")
printf 'per key of a held sideways scroll (TERM=%s, %d keys, median of %d runs)\n' \
  "$TERM_TYPE" "$KEYS" "$RUNS"
printf 'stream %8.3f ms\ncurses %8.3f ms\nratio  %8.2f\n' "$(echo "$new / $KEYS / 1000" | bc -l)" \
  "$(echo "$old / $KEYS / 1000" | bc -l)" "$(echo "$new / $old" | bc -l)"
