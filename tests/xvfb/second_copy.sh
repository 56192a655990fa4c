# While a copy runs, a second one ends at once with 0 and opens no window.
# The lock dies with its holder: after the first copy is killed outright, a
# new copy starts normally.
source "$(dirname "$0")/lib.sh"
title='Vellumba  Ver.1.03'

xvfb_start
start_app first
first=$BG_PID
wait_line first '^ready$' 20
wait_window "$title" 10

start_app second
expect_exit "$BG_PID" 0 3
grep -q 'already running' "$WORK/second.err" || fail "the second copy did not say why it ended"
[ ! -s "$WORK/second.out" ] || fail "the second copy got as far as LibraryInit's caller"
[ "$(count_windows "$title")" = 1 ] || fail "more than one window"

kill -KILL "$first"
wait_exit "$first" 5
start_app third
wait_line third '^ready$' 20
note "second copy ended with 0; the lock went with the killed first copy"
