#!/usr/bin/env bash
# The include check finds a forbidden include wherever it stands under game/,
# passes what game/ may include, and passes the tree as it is.
#
#   game_includes.sh CHECKER
set -u
checker=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# expected result, file under game/, its include line
cases=(
  'pass game/x.cpp      #include "platform/kit.h"'
  'pass game/x.cpp      #  include <vector>  // the stages'
  'pass game/a/b/y.cpp  #include "game/a/x.h"'
  'fail game/sub/x.cpp  #include "platform/host.h"'
  'fail game/a/b/x.h    #include <SDL.h>'
  'fail game/x.cpp      #include "game/../platform/host.h"'
  'fail game/x.cpp      #include "kit.h"'
  'fail game/x.cpp      #include <thread>'
  'fail game/x.inc      #include <png.h>'
)
for row in "${cases[@]}"; do
  read -r want file line <<<"$row"
  tree=$dir/tree
  rm -rf "$tree"
  mkdir -p "$tree/game/$(dirname "${file#game/}")"
  printf '#include "platform/kit.h"\n' >"$tree/game/game.h"
  printf '// a game file\n%s\n' "$line" >"$tree/$file"
  out=$("$checker" "$tree")
  rc=$?
  if [ "$want" = pass ] && [ "$rc" -ne 0 ]; then
    echo "FAIL: $file with '$line' was refused ($rc): $out"
    failures=$((failures + 1))
  elif [ "$want" = fail ] && { [ "$rc" -ne 1 ] || ! grep -q -F "$file:2:" <<<"$out"; }; then
    echo "FAIL: $file with '$line' gave $rc, not 1 naming $file:2: $out"
    failures=$((failures + 1))
  fi
done

# The tree itself.
if ! out=$("$checker"); then
  echo "FAIL: $out"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "$out"
exit $((failures > 0))
