#!/usr/bin/env bash
# Every test's name is one plain word, so that `ctest -R 'NAME$'` selects it
# and --rerun-failed and CTest's timing data find it again in the next build.
# gtest shows a row it cannot print as its raw bytes, pointers among them,
# which differ from build to build.
#
#   test_names.sh CTEST BUILD
set -u
listing=$("$1" --test-dir "$2" -N) || { echo "ctest -N failed: $listing"; exit 1; }
names=$(sed -n -E 's/^ *Test +#[0-9]+: //p' <<<"$listing")
if [ -z "$names" ]; then
  echo "ctest -N listed no tests in $2"
  exit 1
fi
bad=$(grep -v -E '^[A-Za-z0-9_./-]+$' <<<"$names")
if [ -n "$bad" ]; then
  echo "$(wc -l <<<"$bad") test names that are not one plain word, among them:"
  head -n 10 <<<"$bad"
  exit 1
fi
echo "$(wc -l <<<"$names") test names, each one plain word"
