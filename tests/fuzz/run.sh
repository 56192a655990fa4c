#!/usr/bin/env bash
# Runs the picture fuzz target for a bounded time and fails if it finds a
# crash, a leak, undefined behaviour or an input that takes too long.
#
#   tests/fuzz/run.sh BUILD_DIR SECONDS
#
# BUILD_DIR is a build configured with CC=clang CXX=clang++ -DVELLUMBA_FUZZ=ON.
# The seeds in tests/fuzz/corpus are read, never written: what the run finds
# goes to BUILD_DIR/tests/fuzz/work.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
target="$build/tests/fuzz/fuzz_picture"
if [ ! -x "$target" ]; then
  echo "$0: $target is not built (configure with CC=clang CXX=clang++ -DVELLUMBA_FUZZ=ON)" >&2
  exit 2
fi

work="$build/tests/fuzz/work"
mkdir -p "$work/corpus" "$work/artifacts"
# -timeout: a single input slower than this is a hang. The largest picture we
# accept (64 Mi pixels) stays well under it even with the sanitizers.
exec "$target" \
  -max_total_time="$seconds" \
  -timeout=20 \
  -rss_limit_mb=2560 \
  -max_len=16384 \
  -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" \
  "$work/corpus" "$here/corpus"
