# The window the game gets: its caption, exactly, in both the legacy and the
# UTF-8 property; a 640 x 480 client area; a normal, fixed-size, managed
# window and not a full-screen one; and every pixel of the frame where the
# back buffer put it, in its colour (no channel swap, no alpha, no scaling).
source "$(dirname "$0")/lib.sh"
title='Vellumba  Ver.1.03'

xvfb_start 800x600x24
start_app probe
probe=$BG_PID
wait_line probe '^ready$' 20
wait_window "$title" 10

props=$(xprop -id "$WINDOW" WM_NAME _NET_WM_NAME _NET_WM_WINDOW_TYPE WM_NORMAL_HINTS _NET_WM_STATE)
info=$(xwininfo -id "$WINDOW")
expected=(
  "WM_NAME(STRING) = \"$title\""
  "_NET_WM_NAME(UTF8_STRING) = \"$title\""
  "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL"
  "program specified minimum size: 640 by 480"
  "program specified maximum size: 640 by 480"
  "Width: 640"
  "Height: 480"
  "Map State: IsViewable"
  "Override Redirect State: no"
)
for line in "${expected[@]}"; do
  grep -qF -- "$line" <<<"$props$info" || fail "window lacks: $line"$'\n'"$props"$'\n'"$info"
done
! grep -q _NET_WM_STATE_FULLSCREEN <<<"$props" || fail "the window is full screen"

# The probe's test card: x y colour, corners and middle, and the black between.
points=(
  "0 0 FF0000"   "15 15 FF0000" "16 16 000000"
  "639 0 00FF00" "0 479 0000FF" "639 479 FFFFFF"
  "320 240 FFA040" "100 100 000000" "500 400 000000"
)
import -window "$WINDOW" "$WORK/window.png"
format=""
for p in "${points[@]}"; do
  read -r x y _ <<<"$p"
  format+="%[hex:u.p{$x,$y}] "
done
read -r -a seen <<<"$(convert "$WORK/window.png" -format "$format" info:)"
for i in "${!points[@]}"; do
  read -r x y colour <<<"${points[$i]}"
  [ "${seen[$i]}" = "$colour" ] || fail "pixel ($x, $y) is ${seen[$i]}, not $colour"
done
note "caption, 640 x 480, fixed size, test card intact"
