#!/usr/bin/env bash
# Missing pictures and sounds: the game runs on without them, and standard
# error names each missing file once, with the folder it was looked for in,
# however often the game asks for it (the title reads its pictures in every
# frame); the call log on standard output holds nothing but its own lines.
#
#   missing_files.sh VELLUMBA_HEADLESS BUILD_DIR
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Twenty seconds of the title, then every other screen, so that every
# picture is asked for: the custom mode's picture on the title, the normal
# select at all three difficulties, the custom settings.
cat >"$work/all.script" <<'SCRIPT'
20000 DOWN down
20050 DOWN up
20400 UP down
20450 UP up
20800 ENTER down
20850 ENTER up
21200 DOWN down
21250 DOWN up
21600 DOWN down
21650 DOWN up
22000 SPACE down
22050 SPACE up
22300 DOWN down
22350 DOWN up
22600 ENTER down
22650 ENTER up
23000 ESC down
SCRIPT

every_file=$(cd "$build" && echo e/* oto/*)
hint='; pictures are read from e/ and sounds from oto/ under the current folder'

# case | files taken away | options | the names standard error must give
cases=(
  "nothing there|e oto||$every_file"
  "one sound|oto/goal.wav||oto/goal.wav"
  "one sound, no sound device|oto/goal.wav|--no-sound|oto/goal.wav"
  "one of each load|oto/kabe.wav e/p1.bmp e/number.bmp e/title.bmp e/maru.bmp||oto/kabe.wav e/p1.bmp e/number.bmp e/title.bmp e/maru.bmp"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name removed options expected <<<"$entry"
  rm -rf "$work/game" && mkdir -p "$work/game"
  cp -r "$build/e" "$build/oto" "$work/game/"
  for file in $removed; do rm -rf "${work:?}/game/$file"; done
  folder=$(cd "$work/game" && pwd -P)
  # shellcheck disable=SC2086  # the options are words
  (cd "$work/game" && timeout 120 "$bin" $options --log - "$work/all.script" \
    >"$work/out" 2>"$work/err")
  rc=$?
  [ "$rc" -eq 0 ] || fail "$name: exit $rc: $(head -n 3 "$work/err")"

  # Standard output is the call log alone, to its last line.
  if grep -qvE '^[0-9]+ [A-Za-z]' "$work/out" || [ "$(tail -n 1 "$work/out" | cut -d' ' -f2-)" != "exit 0" ]; then
    fail "$name: standard output is not the call log alone"
  fi
  asked=$(grep -c 'DrawGraphFile 0 0 "e/title.bmp"' "$work/out")
  [ "$asked" -gt 1000 ] || fail "$name: the title was asked for only $asked times"

  # Each line names one file in this folder; the first says where files belong.
  said=""
  while IFS= read -r line; do
    file=${line#vellumba: }
    file=${file%%: *}
    if [ "$line" = "vellumba: $file: not found in $folder" ] ||
      [ "$line" = "vellumba: $file: not found in $folder$hint" ]; then
      said+="$file"$'\n'
    else
      fail "$name: not a missing file in $folder: \"$line\""
    fi
  done <"$work/err"
  head -n 1 "$work/err" | grep -qF "$hint" || fail "$name: the first line does not say where files belong"
  told=$(grep -cF "$hint" "$work/err")
  [ "$told" -eq 1 ] || fail "$name: where files belong is said $told times, not once"
  got=$(printf '%s' "$said" | sort)
  want=$(tr ' ' '\n' <<<"$expected" | sort)
  if [ "$got" != "$want" ]; then
    fail "$name: standard error named"
    diff <(echo "$want") <(echo "$got") | sed 's/^</  not named:/; s/^>/  named:/' | grep named
  fi
done
echo "missing files: checked ${#cases[@]} cases"

[ "$failures" -eq 0 ] && echo "missing files: all passed"
exit "$failures"
