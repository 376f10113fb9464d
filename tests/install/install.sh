#!/usr/bin/env bash
# Installing into a staging directory: `cmake --install` and `make install` with PREFIX
# and DESTDIR put the program in PREFIX/bin and its manual page in
# PREFIX/share/man/man1, the installed program is the one built (stripped of its debug
# information by `make install`), and man renders the page without a complaint, with the
# program's keys, files and command line in it. The build tree is already built, so
# `make install` is run without remaking the program.
# Usage: install.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
SOURCE=$1
BUILD=$2
STAGE=$(mktemp -d /tmp/ztk-install-XXXXXX)
trap 'rm -rf "$STAGE"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# check_installed ROOT BUILT: the program and the page below ROOT (DESTDIR and PREFIX);
# the program is the file BUILT.
check_installed() {
  local program="$1/bin/ztk" page="$1/share/man/man1/ztk.1"
  [[ -x "$program" ]] || fail "no program at $program"
  cmp -s "$program" "$2" || fail "$program is not the program built"
  [[ -f "$page" ]] || fail "no manual page at $page"
  cmp -s "$page" "$SOURCE/doc/ztk.1" || fail "$page is not doc/ztk.1"
  # Away from a terminal the installed program says why it cannot run and ends with 1.
  local status=0 message
  message=$("$program" </dev/null 2>&1 >/dev/null) || status=$?
  [[ "$status" == 1 ]] || fail "$program ended with status $status away from a terminal"
  [[ "$message" == *"must be a terminal"* ]] || fail "$program said: $message"
}

DESTDIR="$STAGE/cmake" cmake --install "$BUILD" --prefix /usr/local >/dev/null
check_installed "$STAGE/cmake/usr/local" "$BUILD/ztk"

make -s -C "$SOURCE" -o program install BUILD="$BUILD" DESTDIR="$STAGE/make" \
  PREFIX=/opt/zentrova >/dev/null
strip -o "$STAGE/ztk.stripped" "$BUILD/ztk"
check_installed "$STAGE/make/opt/zentrova" "$STAGE/ztk.stripped"
if readelf -S "$STAGE/make/opt/zentrova/bin/ztk" | grep -qE '\.(debug|symtab)'; then
  fail "make install left debug information or symbols in the program"
fi
[[ -z "$(find "$STAGE/make" -type f ! -path "$STAGE/make/opt/zentrova/*")" ]] ||
  fail "make install wrote outside PREFIX: $(find "$STAGE/make" -type f)"

if ! command -v man >/dev/null; then
  echo "SKIP: man is not installed"
  exit 77
fi
page="$STAGE/make/opt/zentrova/share/man/man1/ztk.1"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l failed: $warnings"
[[ -z "$warnings" ]] || fail "man complained: $warnings"
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
for expected in "ztk - Zentrova" SYNOPSIS DESCRIPTION KEYS FILES "EXIT STATUS" \
  ZENTROV.WRK NAME.DAT NAME.BAK NAME.TXT NAME.DIF DISKA.IMG DISKB.IMG "Esc" "PgDn" "F8" \
  OPTIONS ARGUMENTS COMMANDS "--help" "--version" DIRECTORY ZENTROV.RCV; do
  grep -qF -- "$expected" <<<"$text" || fail "the rendered page lacks \"$expected\""
done
echo "PASS"
