#!/usr/bin/env bash
# Plays one scenario through vellumba-headless and compares its call log with
# the expected one.
#
#   run.sh HEADLESS ASSETS SCENARIO.script
#
# The script's own comment lines may carry directives:
#   # args: --hz 120          options for vellumba-headless
#   # assets: none            run where there are no pictures or sounds at all
#   # only: REGEX             compare only the log lines matching this
#                             extended regular expression (long runs)
# The expected log is SCENARIO.log; on a mismatch the actual one is written to
# SCENARIO.actual.log beside it and the difference shown, with what the
# program wrote on standard error. With VELLUMBA_UPDATE_GOLDENS=1 the expected
# log is rewritten instead: read every changed line before you commit it.
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
assets=$(cd "$2" && pwd)
script=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
expected=${script%.script}.log
actual=${script%.script}.actual.log

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

directive() { sed -n "s/^# $1: *//p" "$script" | head -n 1; }
args=$(directive args)
only=$(directive only)
workdir=$assets
if [ "$(directive assets)" = "none" ]; then
  workdir=$tmp/empty
  mkdir "$workdir"
fi

show_stderr() {
  if [ -s "$tmp/stderr" ]; then
    echo "vellumba-headless wrote on standard error:"
    cat "$tmp/stderr"
  else
    echo "vellumba-headless wrote nothing on standard error"
  fi
}

# shellcheck disable=SC2086  # the options are words
log=$(cd "$workdir" && "$bin" $args --log - "$script" 2>"$tmp/stderr")
status=$?
# The game ends with 0 (ESC) or 255 (closed, failed start, fatal error), and
# the log's last line says which. Anything else is no run of the game to
# compare: 2 is a refused option or script (or a frame it could not write),
# the rest a crash or a sanitizer's report.
if [ "$status" -ne 0 ] && [ "$status" -ne 255 ]; then
  if [ "$status" -eq 2 ]; then
    echo "vellumba-headless refused the run (exit 2): $script"
  else
    echo "vellumba-headless ended with exit code $status, not the game's 0 or 255: $script"
  fi
  show_stderr
  if [ -n "$log" ]; then
    printf '%s\n' "$log" >"$actual"
    echo "the log as far as it went is in $actual"
  else
    rm -f "$actual"
  fi
  exit 1
fi
if [ -n "$only" ]; then
  log=$(grep -E -- "$only" <<<"$log")
fi

if [ "${VELLUMBA_UPDATE_GOLDENS:-0}" = 1 ]; then
  printf '%s\n' "$log" >"$expected"
  rm -f "$actual"
  echo "updated $expected"
  exit 0
fi
if [ ! -f "$expected" ]; then
  printf '%s\n' "$log" >"$actual"
  echo "no expected log $expected; the actual one is in $actual"
  show_stderr
  exit 1
fi
if printf '%s\n' "$log" | diff -u --label expected --label actual "$expected" - >"$tmp/diff"; then
  rm -f "$actual"
  exit 0
fi
printf '%s\n' "$log" >"$actual"
head -n 80 "$tmp/diff"
echo "actual log written to $actual"
show_stderr
exit 1
