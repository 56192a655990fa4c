#!/usr/bin/env bash
# vellumba-headless refuses bad options and scripts with exit code 2 and a
# message naming the problem, and never starts the game for them.
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failures=0

expect_refusal() {  # words-in-message, then the arguments
  local words=$1
  shift
  local err rc
  err=$("$bin" "$@" 2>&1 >/dev/null)
  rc=$?
  if [ "$rc" -ne 2 ] || ! grep -q -- "$words" <<<"$err"; then
    echo "FAIL: vellumba-headless $* gave $rc: $err (wanted 2 and \"$words\")"
    failures=$((failures + 1))
  fi
}

printf '0 ESC down\n' >ok.script
printf '# a comment\n0 ESC down\n5 ESC sideways\n' >bad.script
mkdir adir

expect_refusal 'bad.script:3: unknown event' bad.script
expect_refusal 'no script given'
expect_refusal 'cannot read script' missing.script
expect_refusal 'cannot read script' adir
expect_refusal 'unknown option "--fast"' --fast ok.script
expect_refusal '--hz needs a value' ok.script --hz
expect_refusal '--hz "0"' --hz 0 ok.script
expect_refusal '--hz "sixty"' --hz sixty ok.script
expect_refusal '--until "-1"' --until -1 ok.script
expect_refusal 'one script only' ok.script ok.script
expect_refusal 'cannot write log' --log adir/no/such/file ok.script
expect_refusal 'is not a directory' --frames ok.script ok.script

# A refused run writes no log: the game did not start.
"$bin" --log refused.log --hz 0 ok.script 2>/dev/null
[ -e refused.log ] && { echo "FAIL: a refused run wrote a log"; failures=$((failures + 1)); }

# An empty script is a script with no events; --until closes the window.
: >empty.script
"$bin" --until 700 --log empty.log empty.script
rc=$?
last=$(tail -n 1 empty.log)
if [ "$rc" -ne 255 ] || [ "$last" != "700 exit 255" ]; then
  echo "FAIL: empty script gave $rc, last line \"$last\""
  failures=$((failures + 1))
fi

# --fail-init: exit 255 with nothing loaded.
"$bin" --fail-init --log - ok.script >init.log
rc=$?
if [ "$rc" -ne 255 ] || [ "$(cat init.log)" != "$(printf '0 ChangeWindowMode 1\n0 SetWindowTitle "Vellumba  Ver.1.03"\n0 SetScreenMode 640 480 16\n0 LibraryInit -> -1\n0 exit 255')" ]; then
  echo "FAIL: --fail-init gave $rc:"; cat init.log
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "cli: all passed"
exit "$failures"
