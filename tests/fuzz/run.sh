#!/usr/bin/env bash
# Runs fuzz targets for a bounded time each and fails if one finds a crash, a
# leak, undefined behaviour, an input that takes too long or one that takes
# too much memory.
#
#   tests/fuzz/run.sh BUILD_DIR SECONDS [NAME...]
#
# BUILD_DIR is a build configured with CC=clang CXX=clang++ -DVELLUMBA_FUZZ=ON;
# NAME is a target's name without fuzz_ (picture, ...), every built target
# when none is given. The seeds in tests/fuzz/corpus/NAME are read, never
# written: what a run finds goes to BUILD_DIR/tests/fuzz/work/NAME.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR SECONDS [NAME...]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
build=$1
seconds=$2
shift 2
[[ $seconds =~ ^[0-9]+$ ]] || { echo "$0: SECONDS \"$seconds\" is not a whole number" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
dir="$build/tests/fuzz"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for target in "$dir"/fuzz_*; do
    [ -x "$target" ] && [ -f "$target" ] && names+=("${target##*/fuzz_}")
  done
fi
if [ ${#names[@]} -eq 0 ]; then
  echo "$0: no fuzz target in $dir (configure with CC=clang CXX=clang++ -DVELLUMBA_FUZZ=ON)" >&2
  exit 2
fi

# What each target needs beyond the common options. -timeout: a single input
# slower than this is a hang. -rss_limit_mb: more memory than this for one
# input is a fault of its own.
options_of() {
  case $1 in
    # The largest picture we accept (64 Mi pixels) stays well under both,
    # even with the sanitizers.
    picture) echo "-timeout=20 -rss_limit_mb=2560 -max_len=16384" ;;
    # A sound file of that many bytes converts in some 25 MB at most; the
    # limit (which is also the largest single allocation) stops any input
    # that makes the converter reserve hundreds.
    sound) echo "-timeout=20 -rss_limit_mb=512 -max_len=16384" ;;
    # A command line and a script: a few kilobytes hold every kind of line.
    script) echo "-timeout=10 -rss_limit_mb=2048 -max_len=4096" ;;
    *) echo "-timeout=20 -rss_limit_mb=2048" ;;
  esac
}

for name in "${names[@]}"; do
  target="$dir/fuzz_$name"
  if [ ! -x "$target" ] || [ ! -d "$here/corpus/$name" ]; then
    echo "$0: no fuzz target \"$name\" ($target built, seeds in $here/corpus/$name)" >&2
    exit 2
  fi
  work="$dir/work/$name"
  mkdir -p "$work/corpus" "$work/artifacts"
  echo "== fuzz_$name for ${seconds}s"
  # shellcheck disable=SC2046  # the options are words
  "$target" -max_total_time="$seconds" $(options_of "$name") -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" "$here/corpus/$name"
done
