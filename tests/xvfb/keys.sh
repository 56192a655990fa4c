# Each of the game's keys, pressed on the X keyboard, is seen held by
# IsKeyDown and seen let go again; ESC held ends the probe with 0.
source "$(dirname "$0")/lib.sh"

xvfb_start
start_app probe
probe=$BG_PID
wait_line probe '^ready$' 20
wait_window 'Vellumba  Ver.1.03' 10
focus "$WINDOW"

# X key name : the name the probe prints
keys=(Return:ENTER space:SPACE Up:UP Down:DOWN Left:LEFT Right:RIGHT
      s:S x:X z:Z c:C y:Y n:N)
for pair in "${keys[@]}"; do
  key=${pair%%:*} name=${pair#*:}
  xdotool keydown "$key"
  wait_line probe "^key $name 1$" 5
  xdotool keyup "$key"
  wait_line probe "^key $name 0$" 5
done
xdotool keydown Escape
expect_exit "$probe" 0 5
xdotool keyup Escape
note "all ${#keys[@]} keys and ESC"
