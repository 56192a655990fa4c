#!/usr/bin/env bash
# vellumba-headless refuses bad options and scripts with exit code 2 and a
# short message naming the problem, and never starts the game for them; a log
# or a frame it cannot write ends the run with exit code 2 as well. Nothing
# makes it crash or hang.
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failures=0

# Every run is bounded, so that a hang fails here rather than holding up the
# suite.
run() { timeout 30 "$bin" "$@"; }

# STDOUT=FILE or STDOUT=closed before the call sends the program's standard
# output there; by default it goes to /dev/null.
expect_refusal() {  # words-in-message, then the arguments
  local words=$1
  shift
  local err rc
  if [ "${STDOUT:-}" = closed ]; then
    err=$(run "$@" 2>&1 >&-)
  else
    err=$(run "$@" 2>&1 >"${STDOUT:-/dev/null}")
  fi
  rc=$?
  # Runs that start the game here, where there are no pictures or sounds, also
  # name each missing file once; those lines are not the refusal.
  err=$(grep -v -E '^vellumba: [^ ]+: not found in ' <<<"$err")
  # A message quotes only short pieces of what it names, whatever their length.
  if [ "$rc" -ne 2 ] || ! grep -qF -- "$words" <<<"$err" || [ ${#err} -gt 512 ]; then
    echo "FAIL: vellumba-headless $(head -c 200 <<<"$*") gave $rc: $(head -c 600 <<<"$err") (wanted 2 and \"$words\")"
    failures=$((failures + 1))
  fi
}

printf '0 ESC down\n' >ok.script
printf '# a comment\n0 ESC down\n5 ESC sideways\n' >bad.script
printf '0 ESC down\n\f\n' >formfeed.script
printf '0 ESC down\n\v\n' >vtab.script
printf '10 0\n' >number.script
: >empty.script
mkdir adir
mkfifo fifo.script fifo.log
mkdir -p unwritable-frames/000001.png
# One line of 20 MB, over the size limit; one of 1 MB, under it.
head -c 20000000 /dev/zero | tr '\0' A >huge.script
{ printf '0 '; head -c 1000000 /dev/zero | tr '\0' K; printf ' down\n'; } >long.script
forty_k=$(printf 'K%.0s' {1..40})
many_nines=$(head -c 100000 /dev/zero | tr '\0' 9)

expect_refusal 'bad.script:3: unknown event "ESC sideways"' bad.script
expect_refusal 'formfeed.script:2: time "\x0c" is not a whole number' formfeed.script
expect_refusal 'vtab.script:2: time "\x0b" is not a whole number' vtab.script
expect_refusal 'number.script:1: unknown event "0"' number.script
expect_refusal "long.script:1: unknown key \"$forty_k...\"" long.script
expect_refusal 'no script given'
expect_refusal 'cannot read script "missing.script": No such file' missing.script
expect_refusal 'cannot read script "adir": is a directory' adir
expect_refusal 'cannot read script "fifo.script": not a regular file' fifo.script
expect_refusal 'cannot read script "/dev/zero": not a regular file' /dev/zero
expect_refusal 'cannot read script "/dev/urandom": not a regular file' /dev/urandom
expect_refusal 'cannot read script "huge.script": file too large' huge.script
expect_refusal 'unknown option "--fast"' --fast ok.script
expect_refusal '--hz needs a value' ok.script --hz
expect_refusal '--hz "0"' --hz 0 ok.script
expect_refusal '--hz "sixty"' --hz sixty ok.script
expect_refusal "--hz \"${many_nines:0:40}...\" is not" --hz "$many_nines" ok.script
expect_refusal '--until "-1"' --until -1 ok.script
expect_refusal 'one script only' ok.script ok.script
expect_refusal 'cannot write log' --log adir/no/such/file ok.script
expect_refusal 'cannot write log "fifo.log": a FIFO that nobody reads' --log fifo.log ok.script
expect_refusal 'cannot write log "/dev/full"' --log /dev/full ok.script
expect_refusal 'cannot write log "/dev/full"' --log /dev/full --until 700 empty.script
STDOUT=/dev/full expect_refusal 'cannot write log (standard output)' --log - ok.script
STDOUT=closed expect_refusal 'cannot write log (standard output)' --log - ok.script
expect_refusal 'is not a directory' --frames ok.script ok.script
expect_refusal 'cannot write frame unwritable-frames/000001.png' --frames unwritable-frames ok.script

# A refused run writes no log: the game did not start.
run --log refused.log --hz 0 ok.script 2>/dev/null
[ -e refused.log ] && { echo "FAIL: a refused run wrote a log"; failures=$((failures + 1)); }

# An empty script is a script with no events; --until closes the window.
run --until 700 --log empty.log empty.script
rc=$?
last=$(tail -n 1 empty.log)
if [ "$rc" -ne 255 ] || [ "$last" != "700 exit 255" ]; then
  echo "FAIL: empty script gave $rc, last line \"$last\""
  failures=$((failures + 1))
fi

# --fail-init: exit 255 with nothing loaded.
run --fail-init --log - ok.script >init.log
rc=$?
if [ "$rc" -ne 255 ] || [ "$(cat init.log)" != "$(printf '0 ChangeWindowMode 1\n0 SetWindowTitle "Vellumba  Ver.1.03"\n0 SetScreenMode 640 480 16\n0 LibraryInit -> -1\n0 exit 255')" ]; then
  echo "FAIL: --fail-init gave $rc:"; cat init.log
  failures=$((failures + 1))
fi

# Far on in a long run at the highest rate, where the clock's microseconds
# times the rate pass 2^64, presents still land on the next blank: the run
# goes on to the ESC and ends at once.
printf '0 inactive\n200000000000 active\n200000000100 ESC down\n' >far.script
run --hz 100000 --until 1000000000000 --log far.log far.script
rc=$?
last=$(tail -n 1 far.log)
# The log's times are timeGetTime's, modulo 2^32: the ESC is at 2431504484.
if [ "$rc" -ne 0 ] || ! [[ $last =~ ^([0-9]+)\ exit\ 0$ ]] ||
  [ "${BASH_REMATCH[1]}" -lt 2431504484 ] || [ "${BASH_REMATCH[1]}" -gt 2431504584 ]; then
  echo "FAIL: the far run gave $rc, last line \"$last\""
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "cli: all passed"
exit "$failures"
