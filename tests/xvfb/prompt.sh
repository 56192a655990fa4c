# The real game at its pause prompt, reached as a player does (ENTER on the
# title, ENTER on the stage select, SPACE in the match): waiting for Y or N
# costs little CPU, the prompt is still there after the window was unmapped
# and mapped again, and N then resumes the match. Run in the build folder,
# where the game finds its pictures and sounds.
source "$(dirname "$0")/lib.sh"
[ -d e ] && [ -d oto ] || fail "no e/ and oto/ in $PWD: run from the build folder"

press() {  # press KEY: held long enough for a frame to see it
  xdotool keydown "$1"
  sleep 0.05
  xdotool keyup "$1"
}
# until_picture NAME SECONDS TEST [ARG]: screenshots into $WORK/NAME.png until
# TEST [ARG] FILE holds.
until_picture() {
  local name=$1 seconds=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  while :; do
    screenshot "$WINDOW" "$WORK/$name.png"
    "$@" "$WORK/$name.png" && return 0
    [ "$SECONDS" -le "$deadline" ] || fail "no $name picture within ${seconds}s"
    sleep 0.1
  done
}
not_black() { [ "$(convert "$1" -format '%[max]' info:)" != 0 ]; }
differs_from() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != 0 ]; }
# The prompt's two lines are some 750 pure white pixels; the match picture
# has none there.
shows_prompt() {
  local white
  white=$(convert "$1" -crop 240x60+200+228 +repage -fill black +opaque white \
    -format '%[fx:round(mean * w * h)]' info:)
  [ "$white" -ge 700 ]
}

xvfb_start
start_app game
game=$BG_PID
wait_window 'Vellumba  Ver.1.03' 20
focus "$WINDOW"

until_picture title 20 not_black
press Return
until_picture select 5 differs_from "$WORK/title.png"
press Return
until_picture match 5 differs_from "$WORK/select.png"
press space
until_picture prompt 5 shows_prompt
note "the pause prompt is shown"

expect_idle "$game" "waiting at the prompt"

remap "$WINDOW" "$WORK/prompt.png" 5
note "mapped again, the window shows the prompt"

press n
until_picture resumed 5 differs_from "$WORK/prompt.png"
note "N resumed the match"
xdotool keydown Escape
expect_exit "$game" 0 5
xdotool keyup Escape
