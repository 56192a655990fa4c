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
# SCENARIO.actual.log beside it and the difference shown. With
# VELLUMBA_UPDATE_GOLDENS=1 the expected log is rewritten instead: read every
# changed line before you commit it.
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
assets=$(cd "$2" && pwd)
script=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
expected=${script%.script}.log
actual=${script%.script}.actual.log

directive() { sed -n "s/^# $1: *//p" "$script" | head -n 1; }
args=$(directive args)
only=$(directive only)
workdir=$assets
if [ "$(directive assets)" = "none" ]; then
  workdir=$(mktemp -d)
  trap 'rm -rf "$workdir"' EXIT
fi

# shellcheck disable=SC2086  # the options are words
log=$(cd "$workdir" && "$bin" $args --log - "$script" 2>/dev/null)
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
  exit 1
fi
if printf '%s\n' "$log" | diff -u --label expected --label actual "$expected" - >/tmp/scenario.$$.diff; then
  rm -f "$actual" /tmp/scenario.$$.diff
  exit 0
fi
printf '%s\n' "$log" >"$actual"
head -n 80 /tmp/scenario.$$.diff
rm -f /tmp/scenario.$$.diff
echo "actual log written to $actual"
exit 1
