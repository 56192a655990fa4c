# The game measures its frame time at start-up from 30 presents on the
# millisecond clock; it must get 1000 / refresh (16 at 60 Hz), whatever the
# presents do: block on the blank, block on a timer of their own (Xvfb's GL
# and software paths, about 16.0 ms), or not block at all. Xvfb gives no
# refresh rate, so the host must fall back to 60. WaitMilliseconds(100) takes
# at least 100 ms and not much more. A busy machine can only make either
# figure larger, and not every time: a larger one is measured again, up to
# three times; a smaller one is a fault at once.
source "$(dirname "$0")/lib.sh"

xvfb_start
# name : what is set
cases=(
  "default:"
  "software:SDL_RENDER_DRIVER=software"
  "gl-no-vsync:SDL_RENDER_DRIVER=opengl SDL_RENDER_VSYNC=0"
  "software-no-vsync:SDL_RENDER_DRIVER=software SDL_RENDER_VSYNC=0"
)

measure() {  # measure ATTEMPT: one start of the probe with the case's variables
  local run="$name.$1"
  start_app "$run" VELLUMBA_TIMING_LOG="$(timing_log "$run")" "${vars[@]}"
  local pid=$BG_PID
  wait_line "$run" '^Waited ' 20
  local refresh frame waited
  refresh=$(field "$run" Refresh) frame=$(field "$run" FrameMs) waited=$(field "$run" Waited)
  measured "$run" 10
  kill -KILL "$pid"
  wait_exit "$pid" 5
  note "$run: Refresh $refresh FrameMs $frame Waited $waited, intervals $INTERVALS"
  [ "$refresh" = 60 ] || fail "$name: refresh $refresh, not the fallback 60"
  [ "$MEASURED" = "$frame" ] || fail "$name: the timing log gives FrameMs $MEASURED, the probe $frame"
  local expected=$((1000 / refresh))
  [ "$frame" -ge "$expected" ] || fail "$name: FrameMs $frame, less than $expected"
  [ "$waited" -ge 100 ] || fail "$name: WaitMilliseconds(100) took $waited"
  if [ "$frame" != "$expected" ]; then MISS="FrameMs $frame, not $expected"; return 1; fi
  if [ "$waited" -gt 130 ]; then MISS="WaitMilliseconds(100) took $waited"; return 1; fi
}

for c in "${cases[@]}"; do
  name=${c%%:*}
  read -r -a vars <<<"${c#*:}"
  retry_timing "$name" measure
done
