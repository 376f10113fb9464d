#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build (ZT_FUZZ) for a bounded time, all at once,
# each from its seed corpus. Inputs that add coverage are kept in fuzz/found/<target>/ of
# the build directory for the next run; a crash, leak, hang (10 seconds on one input),
# out-of-memory or sanitizer report leaves the input in fuzz/artifacts/<target>/ and
# fails the run.
#   fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
sources=$(cd "$(dirname "$0")" && pwd)

names=()
pids=()
for source in "$sources"/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  found="$build/fuzz/found/$name"
  artifacts="$build/fuzz/artifacts/$name"
  mkdir -p "$found" "$artifacts"
  "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$found" "$build/fuzz/corpus/$name" \
    >"$build/fuzz/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "$name: nothing found in $seconds seconds ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz/$name.log" | grep -o '[0-9]*$') inputs)"
  else
    echo "$name: FAILED, the input is in $build/fuzz/artifacts/$name/" >&2
    tail -n 60 "$build/fuzz/$name.log" >&2
    failed=1
  fi
done
exit "$failed"
