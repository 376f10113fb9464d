#!/usr/bin/env bash
# A clean `make run` builds the program alone and installs only the program's packages:
# the commands of the Makefile configure a fresh build directory without the tests, and
# the target they build needs (as ninja lists its commands) the program and the
# libraries of its modules, nothing else: no test, fuzz driver, benchmark or test helper. `make test` installs the
# test-only packages too and builds everything.
# Usage: program_only.sh SOURCE_DIR
set -euo pipefail
SOURCE=$1
SCRATCH=$(mktemp -d /tmp/ztk-program-XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT
BUILD="$SCRATCH/build"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cd "$SOURCE"
run_commands=$(make -s -n run BUILD="$BUILD" JOBS=2)
test_commands=$(make -s -n test BUILD="$BUILD" JOBS=2)

# The packages each entry point installs.
packages_of() {
  grep -E 'install-packages' <<<"$1" | sed -E 's/.*install-packages//' | tr ' ' '\n' | grep -v '^$' |
    sort -u
}
run_packages=$(packages_of "$run_commands")
test_packages=$(packages_of "$test_commands")
for package in tmux mtools dosfstools tj3 xsltproc planner-data libxml2-utils libgtest-dev \
  libbenchmark-dev; do
  grep -qx -- "$package" <<<"$run_packages" && fail "make run installs the test package $package"
  grep -qx -- "$package" <<<"$test_packages" || fail "make test does not install $package"
done
for package in cmake ninja-build g++ libncurses-dev libxml2-dev; do
  grep -qx -- "$package" <<<"$run_packages" || fail "make run does not install $package"
done

# The configuration and the build of `make run`, the build as the list of its commands.
configure=$(grep -E '^cmake -S ' <<<"$run_commands") || fail "make run configures nothing"
build=$(grep -E '^cmake --build ' <<<"$run_commands") || fail "make run builds nothing"
[[ "$configure" == *-DCMAKE_BUILD_TYPE=RelWithDebInfo* ]] ||
  fail "make run does not build the program optimised: $configure"
target=$(grep -oE -- '--target [^ ]+' <<<"$build" | awk '{print $2}')
[[ "$target" == ztk ]] || fail "make run builds the target '$target'"
eval "$configure" >"$SCRATCH/configure.log" 2>&1 || fail "configuring failed: $(cat "$SCRATCH/configure.log")"
ninja -C "$BUILD" -t commands "$target" >"$SCRATCH/build.log" ||
  fail "ninja lists no commands for $target"

# What the commands make: the static libraries they archive and the programs they link.
built=$( (
  grep -oE 'rm -f [^ ]+\.a' "$SCRATCH/build.log" | awk '{print $3}'
  grep -v -- ' -c ' "$SCRATCH/build.log" | grep -oE -- ' -o [^ ]+' | awk '{print $2}'
) | sort -u)
expected=$( (
  echo ztk
  for module in "$SOURCE"/src/*/; do
    compgen -G "$module*.cpp" >/dev/null && echo "libzt_$(basename "$module").a"
  done
) | sort)
[[ "$built" == "$expected" ]] || fail "make run builds
$built
instead of
$expected"
if grep -qE -- ' -c [^ ]*/(tests|fuzz|bench)/' "$SCRATCH/build.log"; then
  fail "make run compiles sources of the tests: $(grep -E '/(tests|fuzz|bench)/' "$SCRATCH/build.log")"
fi
echo "PASS"
