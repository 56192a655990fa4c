# While the window has lost the keyboard focus or is minimised, the game
# stands still (no frames) without spinning the CPU, and goes on as soon as
# it is active again.
source "$(dirname "$0")/lib.sh"

xvfb_start
start_app probe
probe=$BG_PID
wait_line probe '^ready$' 20
wait_window 'Vellumba  Ver.1.03' 10
focus "$WINDOW"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
frame_lines() { grep -c '^frames ' "$WORK/probe.out" || true; }
hz=$(getconf CLK_TCK)

# name : how the window leaves : how it comes back
ways=(
  "focus:xdotool windowfocus --sync $(root_window):xdotool windowfocus --sync $WINDOW"
  "minimise:xprop -id $WINDOW -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN:xprop -id $WINDOW -remove _NET_WM_STATE"
)
for way in "${ways[@]}"; do
  IFS=: read -r name leave back <<<"$way"
  wait_line probe '^frames ' 5
  $leave
  sleep 0.3
  before=$(frame_lines) cpu=$(cpu_ticks "$probe")
  sleep 1
  after=$(frame_lines) used=$(( $(cpu_ticks "$probe") - cpu ))
  [ "$after" = "$before" ] || fail "$name: frames went on while inactive ($before -> $after)"
  [ "$used" -le $((hz / 5)) ] || fail "$name: $used of $hz CPU ticks in a second of waiting"
  $back
  sleep 1
  [ "$(frame_lines)" -gt "$after" ] || fail "$name: no frames after coming back"
  note "$name: stood still using $used/$hz ticks, went on after"
done
