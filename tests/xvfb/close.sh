# A close request (the WM_DELETE_WINDOW a window manager sends for the close
# box or Alt+F4) ends the process with 255 at the next call that handles
# window messages, wherever the game is: in its loop (PumpMessages), in
# WaitMilliseconds, or waiting for its inactive window. Reading keys handles
# no messages: the close waits there for the next PumpMessages, and is not lost.
source "$(dirname "$0")/lib.sh"

xvfb_start
for mode in pump wait inactive keys; do
  start_app "$mode" VELLUMBA_PROBE_MODE="$mode"
  pid=$BG_PID
  wait_line "$mode" '^ready$' 20
  wait_window 'Vellumba  Ver.1.03' 10
  focus "$WINDOW"
  if [ "$mode" = inactive ]; then
    xdotool windowfocus --sync "$(root_window)"
    sleep 0.3
  fi
  close_window "$WINDOW"
  if [ "$mode" = keys ]; then
    still_running "$pid" 1
    xdotool keydown Return
    expect_exit "$pid" 255 3
    xdotool keyup Return
  else
    expect_exit "$pid" 255 3
  fi
  note "$mode: closed with 255"
done
