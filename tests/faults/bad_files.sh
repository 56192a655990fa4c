#!/usr/bin/env bash
# Every file a user might break: each picture made empty, cut short or
# scrambled (but the digit strip, whose loader reports -1) ends the program with a one-line message naming it and exit code
# 255, never a crash or a hang; each sound broken the same way is simply not
# heard and the game runs on to exit 0; e/ and oto/ that are files, not
# folders, leave a game without pictures or sounds that still runs.
#
#   bad_files.sh VELLUMBA_HEADLESS BUILD_DIR
set -u
bin=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Reaches every screen, so that every picture is read: the title, the normal
# select at all three difficulties, then the custom settings.
cat >"$work/all.script" <<'SCRIPT'
800 ENTER down
850 ENTER up
1200 DOWN down
1250 DOWN up
1600 DOWN down
1650 DOWN up
2000 SPACE down
2050 SPACE up
2300 DOWN down
2350 DOWN up
2600 ENTER down
2650 ENTER up
3000 ESC down
SCRIPT

fresh() {  # a copy of the game's files to break
  rm -rf "$work/game"
  mkdir -p "$work/game"
  cp -r "$build/e" "$build/oto" "$work/game/"
}

break_file() {  # break_file FILE KIND
  local f=$1
  case $2 in
    empty) : >"$f" ;;
    truncated) head -c 60 "$f" >"$f.part" && mv "$f.part" "$f" ;;
    corrupt) # the header kept, the rest scrambled
      { head -c 16 "$f"; head -c 4000 /dev/zero | tr '\0' '\377'; } >"$f.bad" && mv "$f.bad" "$f" ;;
  esac
}

run() {  # run: the game in the broken copy; sets rc, err and last
  err=$(cd "$work/game" && timeout 60 "$bin" --log "$work/run.log" "$work/all.script" 2>&1 >/dev/null)
  rc=$?
  last=$(tail -n 1 "$work/run.log")
}

for picture in "$build"/e/*; do
  name=e/$(basename "$picture")
  for kind in empty truncated corrupt; do
    fresh
    break_file "$work/game/$name" "$kind"
    run
    if [ "$name" = e/number.bmp ]; then
      # The digit strip is cut by LoadDivGraph, whose failure is a -1: the
      # scores are missing and the game runs on.
      grep -q 'LoadDivGraph "e/number.bmp" 10 10 1 80 160 -> -1' "$work/run.log" && [ "$rc" -eq 0 ] ||
        fail "$name $kind: exit $rc, $err"
      continue
    fi
    if [ "$rc" -ne 255 ] || [ "$(wc -l <<<"$err")" -ne 1 ] || ! grep -q "\"$name\"" <<<"$err" ||
      [ "${last##* }" != 255 ]; then
      fail "$name $kind: exit $rc, message \"$err\", last log line \"$last\""
    fi
  done
done
echo "pictures: checked $(ls "$build"/e | wc -l) files, three ways each"

for sound in "$build"/oto/*; do
  name=oto/$(basename "$sound")
  for kind in empty truncated corrupt; do
    fresh
    break_file "$work/game/$name" "$kind"
    run
    if [ "$rc" -ne 0 ] || ! grep -q "LoadSoundFile \"$name\" -> -1" "$work/run.log"; then
      fail "$name $kind: exit $rc, $err"
    fi
  done
done
echo "sounds: checked $(ls "$build"/oto | wc -l) files, three ways each"

le() {  # le VALUE COUNT: VALUE as COUNT little-endian bytes
  local i
  for ((i = 0; i < $2; i++)); do printf "\\x$(printf %02x $(($1 >> 8 * i & 255)))"; done
}
wave() {  # wave FILE RATE CHANNELS BITS DATA_BYTES: PCM, every sample silent
  local align=$(($3 * $4 / 8))
  {
    printf RIFF && le $((36 + $5)) 4 && printf 'WAVEfmt ' && le 16 4 && le 1 2 && le "$3" 2
    le "$2" 4 && le $(($2 * align)) 4 && le "$align" 2 && le "$4" 2 && printf data && le "$5" 4
    head -c "$5" /dev/zero | tr '\0' '\200'
  } >"$1"
}
# Well-formed files that ask too much: 8-bit mono at 1 Hz, 3 KB and 12 KB,
# once made the converter reserve 2 and 8 GB and crash; they are not heard.
# A file without samples loads and plays nothing. The game runs on.
while read -r rate channels bits bytes size result; do
  fresh
  wave "$work/game/oto/sentaku.wav" "$rate" "$channels" "$bits" "$bytes"
  [ "$(wc -c <"$work/game/oto/sentaku.wav")" -eq "$size" ] || fail "made a file of the wrong size"
  run
  if [ "$rc" -ne 0 ] || ! grep -q "LoadSoundFile \"oto/sentaku.wav\" -> $result\$" "$work/run.log"; then
    fail "oto/sentaku.wav at $rate Hz, $bytes bytes of samples: exit $rc, $err"
  fi
done <<'CASES'
1 1 8 3100 3144 -1
1 1 8 12244 12288 -1
44100 2 16 0 44 oto/sentaku.wav
CASES
echo "sounds: three well-formed files beyond the limits or empty"

# e/ and oto/ as plain files: nothing can be read below them.
rm -rf "$work/game" && mkdir -p "$work/game" && : >"$work/game/e" && : >"$work/game/oto"
run
if [ "$rc" -ne 0 ] || grep -q -- '-> e/' "$work/run.log"; then
  fail "e/ as a file: exit $rc, $err"
fi

[ "$failures" -eq 0 ] && echo "bad files: all passed"
exit "$failures"
