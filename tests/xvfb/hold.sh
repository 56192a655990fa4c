# A long wait after a present, as a goal holds its picture: unmapped and
# mapped again (minimised and restored), the window shows the frame it was
# showing, neither black nor what the back buffer holds since.
source "$(dirname "$0")/lib.sh"

xvfb_start
start_app probe VELLUMBA_PROBE_MODE=hold
probe=$BG_PID
wait_line probe '^holding$' 20
wait_window 'Vellumba  Ver.1.03' 10
focus "$WINDOW"

screenshot "$WINDOW" "$WORK/held.png"
# The test card's orange block is only in the presented copy of the buffer.
centre=$(convert "$WORK/held.png" -format '%[hex:p{320,240}]' info:)
[ "$centre" = FFA040 ] || fail "the window does not show the presented test card (centre $centre)"
remap "$WINDOW" "$WORK/held.png" 5
kill -0 "$probe" 2>/dev/null || fail "the probe ended"
note "mapped again, the window shows the held frame"
