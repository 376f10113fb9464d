#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build (ZT_FUZZ) for a bounded time, all at once,
# each from its seed corpus (the seeds the build wrote and those kept in fuzz/corpus/), and
# prints how many inputs each ran. Inputs that add coverage are kept in fuzz/found/<target>/ of
# the build directory for the next run; a crash, leak, hang (10 seconds on one input),
# out-of-memory or sanitizer report leaves the input in fuzz/artifacts/<target>/ and
# fails the run.
#   fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
sources=$(cd "$(dirname "$0")" && pwd)

# The targets that read project files share the project seeds, and take inputs long
# enough for a file of 300 jobs and one of more jobs than fit.
seeds_of() {
  case $1 in
    road_fuzz | picture_fuzz) echo project_fuzz ;;
    *) echo "$1" ;;
  esac
}
max_len_of() {
  case $1 in
    project_fuzz | road_fuzz | picture_fuzz | import_fuzz) echo 40000 ;;
    *) echo 8192 ;;
  esac
}

# The number of inputs a target ran, from its final statistics or, when it was stopped
# before them, from its last progress line.
executions_of() {
  local log=$1 count
  count=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1)
  if [ -z "$count" ]; then
    count=$(grep -o '^#[0-9]*' "$log" | tr -d '#' | tail -n 1)
  fi
  echo "${count:-0}"
}

names=()
pids=()
for source in "$sources"/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  seeds=$(seeds_of "$name")
  found="$build/fuzz/found/$name"
  artifacts="$build/fuzz/artifacts/$name"
  mkdir -p "$found" "$artifacts"
  corpora=("$found" "$build/fuzz/corpus/$seeds")
  if [ -d "$sources/corpus/$seeds" ]; then
    corpora+=("$sources/corpus/$seeds")
  fi
  "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$(max_len_of "$name")" -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "${corpora[@]}" >"$build/fuzz/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "$name: nothing found in $seconds seconds ($(executions_of "$build/fuzz/$name.log") inputs)"
  else
    echo "$name: FAILED after $(executions_of "$build/fuzz/$name.log") inputs, the input is in $build/fuzz/artifacts/$name/" >&2
    tail -n 60 "$build/fuzz/$name.log" >&2
    failed=1
  fi
done
exit "$failed"
