#!/usr/bin/env bash
# The real program in a real X window, played with real key events from the
# title to the end of a match and back to the settings, then to the normal
# stage select, with its sound recorded by SDL's disk
# audio driver. At fixed points the window's picture must equal, pixel for
# pixel, the headless host's frame of the same state.
#
#   play.sh VELLUMBA VELLUMBA_HEADLESS BUILD_DIR
#
# The match: custom mode with the ball's vertical factor 9 on stage 2; both
# players step aside (RIGHT and C held), so the goals alternate and the top
# side wins 10 to 9 with both paddles one step right of the serve's places.
VELLUMBA_APP=$1
headless=$2
build=$3
export VELLUMBA_APP
source "$(dirname "$0")/../xvfb/lib.sh"
cd "$build" || fail "no build folder $build"

# The same keys on the headless host; a checkpoint is the last frame
# presented before its time.
cat >"$WORK/play.script" <<'SCRIPT'
1200 DOWN down
1250 DOWN up
1600 ENTER down
1650 ENTER up
2200 DOWN down
2250 DOWN up
2600 RIGHT down
2650 RIGHT up
3000 RIGHT down
3050 RIGHT up
3400 RIGHT down
3450 RIGHT up
3800 RIGHT down
3850 RIGHT up
4200 ENTER down
4250 ENTER up
4600 RIGHT down
4650 RIGHT up
5200 ENTER down
5250 ENTER up
5500 RIGHT down
5500 C down
70000 RIGHT up
70000 C up
70100 ENTER down
70150 ENTER up
70700 SPACE down
70750 SPACE up
71100 UP down
71150 UP up
71500 ENTER down
71550 ENTER up
72000 ESC down
SCRIPT
"$headless" --frames "$WORK/frames" --log "$WORK/play.log" "$WORK/play.script" ||
  fail "the headless run failed"
frame_before() {  # the frame file presented last before virtual time $1
  local n
  n=$(awk -v t="$1" '$2 == "FlipScreen" && $1 < t { n++ } END { print n }' "$WORK/play.log")
  printf '%s/frames/%06d.png' "$WORK" "$n"
}

shot() {  # shot NAME: the window's picture
  import -window "$WINDOW" "$WORK/$1.png" 2>/dev/null || fail "no screenshot of $1"
}
same_picture() {  # same_picture NAME TIME: the window equals the headless frame
  local expected differing
  expected=$(frame_before "$2")
  # compare exits 1 when they differ: the count says it, below.
  differing=$(compare -metric AE "$WORK/$1.png" "$expected" "$WORK/$1.diff.png" 2>&1) || true
  [ "$differing" = 0 ] || fail "$1: $differing pixels differ from $expected"
  note "$1: the window shows the headless frame $(basename "$expected")"
}
tap() {  # tap KEY: a short press, then time for the menu's wait
  xdotool keydown "$1"
  sleep 0.05
  xdotool keyup "$1"
  sleep 0.4
}
sound_bytes() { tr -d '\000' <"$WORK/audio.raw" 2>/dev/null | wc -c; }

xvfb_start
# The headless frames move by FrameMs 16. A start-up measurement that a busy
# machine made larger would move the real game differently from the first
# frame of the match on, so the game is started again, up to three times;
# the figure is read from the host's timing log.
start_game() {  # start_game ATTEMPT
  local run="game.$1"
  start_app "$run" VELLUMBA_TIMING_LOG="$(timing_log "$run")" \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" SDL_DISKAUDIODELAY=10
  pid=$BG_PID
  measured "$run" 20
  note "$run: FrameMs $MEASURED, intervals $INTERVALS"
  [ "$MEASURED" -ge 16 ] || fail "the game measured FrameMs $MEASURED, less than 16"
  [ "$MEASURED" = 16 ] && return 0
  MISS="FrameMs $MEASURED, not 16"
  kill -KILL "$pid"
  wait_exit "$pid" 5
  return 1
}
retry_timing "the game's start-up" start_game
wait_window 'Vellumba  Ver.1.03' 20
focus "$WINDOW"
sleep 1.2

shot title
same_picture title 1200
[ "$(sound_bytes)" -eq 0 ] || fail "sound before any key"

# A second copy ends at once with 0 and opens no window of its own.
start_app second
expect_exit "$BG_PID" 0 5
[ "$(count_windows 'Vellumba  Ver.1.03')" -eq 1 ] || fail "the second copy opened a window"

tap Down
[ "$(sound_bytes)" -gt 0 ] || fail "the select sound was not played"
note "the title's DOWN was heard"
tap Return
sleep 0.2
shot settings
same_picture settings 2200

tap Down
for _ in 1 2 3 4; do tap Right; done
tap Return
tap Right
shot custom_select
same_picture custom_select 5200

tap Return
sleep 0.2
xdotool keydown Right
xdotool keydown c
# The match takes some 45 s; its last picture stays until ENTER.
expected_end=$(frame_before 70000)
for _ in $(seq 60); do
  sleep 2
  shot end
  [ "$(compare -metric AE "$WORK/end.png" "$expected_end" null: 2>&1)" = 0 ] && break
done
same_picture end 70000
xdotool keyup Right
xdotool keyup c
sleep 0.3
# The match-over wait polls for ENTER: little CPU, and its picture is still
# there after the window was unmapped and mapped again.
expect_idle "$pid" "the match-over wait"
remap "$WINDOW" "$WORK/end.png" 5
note "end: mapped again, the window shows the final picture"
tap Return
sleep 0.3
shot settings_again
same_picture settings_again 70700

# SPACE back to the title, UP to the normal mode, ENTER to its stage select.
tap space
tap Up
tap Return
sleep 0.2
shot stage_select
same_picture stage_select 72000

xdotool keydown Escape
expect_exit "$pid" 0 5
xdotool keyup Escape
note "ESC ended the game with 0"

# A close request ends the real game with 255; without a display it cannot start.
start_app closing
pid=$BG_PID
wait_window 'Vellumba  Ver.1.03' 20
close_window "$WINDOW"
expect_exit "$pid" 255 5
note "a close request ended the game with 255"
start_app nodisplay -u DISPLAY
expect_exit "$BG_PID" 255 10
note "without a display the game ended with 255"
echo "e2e: all passed"
