#!/usr/bin/env bash
# The scenario runner fails, and says why, whenever the program does not run
# the game to the expected log: a refused script shows the program's message,
# a crash its exit code and standard error, a mismatch the difference and
# standard error. The game's own exit codes, 0 and 255, are no failure. It
# leaves no temporary file behind.
#
#   run_test.sh RUNNER HEADLESS ASSETS
set -u
runner=$1
headless=$2
assets=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/tmp"
failures=0

# A stand-in for the program: writes STUB_LOG as its log, STUB_ERR on
# standard error, and ends with STUB_RC.
stub=$dir/stub
cat >"$stub" <<'STUB'
#!/bin/sh
printf '%s\n' "$STUB_LOG"
[ -z "$STUB_ERR" ] || echo "$STUB_ERR" >&2
exit "$STUB_RC"
STUB
chmod +x "$stub"

fail() { echo "FAIL: $name: $*"; failures=$((failures + 1)); }

# check NAME PROGRAM LOG STDERR EXIT EXPECTED_LOG RUNNER_EXIT PHRASES...:
# the runner plays a script with a typo through PROGRAM (the stand-in told to
# give LOG, STDERR and EXIT, or the real program) against EXPECTED_LOG, and
# must end with RUNNER_EXIT and say every one of PHRASES.
check() {
  name=$1
  local bin=$2 log=$3 err=$4 rc=$5 expected=$6 want=$7 out got phrase
  shift 7
  printf '600 ENTR down\n' >"$dir/$name.script"
  printf '%s\n' "$expected" >"$dir/$name.log"
  out=$(STUB_LOG=$log STUB_ERR=$err STUB_RC=$rc TMPDIR=$dir/tmp \
    "$runner" "$bin" "$assets" "$dir/$name.script" 2>&1)
  got=$?
  [ "$got" -eq "$want" ] || fail "the runner gave $got, not $want: $out"
  for phrase in "$@"; do
    grep -q -F -- "$phrase" <<<"$out" || fail "no '$phrase' in what the runner said: $out"
  done
  if [ "$want" -eq 0 ] && [ -e "$dir/$name.actual.log" ]; then
    fail "an actual log was left although the run passed"
  fi
  if [ -n "$(ls -A "$dir/tmp")" ]; then
    fail "the runner left temporary files: $(ls -A "$dir/tmp")"
    rm -rf "${dir:?}"/tmp/*
  fi
}

check typo     "$headless" ''           ''              ''  '0 exit 0'   1 'unknown key "ENTR"' 'refused'
check crash    "$stub"     '0 exit 0'   'segfault here' 139 '0 exit 0'   1 'exit code 139' 'segfault here'
check mismatch "$stub"     '0 exit 0'   'a warning'     0   '0 exit 255' 1 '-0 exit 255' '+0 exit 0' 'a warning' 'actual log written'
check closed   "$stub"     '0 exit 255' ''              255 '0 exit 255' 0
check same     "$stub"     '0 exit 0'   'a warning'     0   '0 exit 0'   0

[ "$failures" -eq 0 ] && echo "the runner said why in every case"
exit $((failures > 0))
