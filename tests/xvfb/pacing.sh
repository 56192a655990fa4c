# The game measures its frame time at start-up from 30 presents on the
# millisecond clock; it must get 1000 / refresh (16 at 60 Hz), whatever the
# presents do: block on the blank, block on a timer of their own (Xvfb's GL
# and software paths, about 16.0 ms), or not block at all. Xvfb gives no
# refresh rate, so the host must fall back to 60. WaitMilliseconds(100) takes
# at least 100 ms and not much more.
source "$(dirname "$0")/lib.sh"

xvfb_start
# name : what is set
cases=(
  "default:"
  "software:SDL_RENDER_DRIVER=software"
  "gl-no-vsync:SDL_RENDER_DRIVER=opengl SDL_RENDER_VSYNC=0"
  "software-no-vsync:SDL_RENDER_DRIVER=software SDL_RENDER_VSYNC=0"
)
for c in "${cases[@]}"; do
  name=${c%%:*}
  read -r -a vars <<<"${c#*:}"
  start_app "$name" "${vars[@]}"
  pid=$BG_PID
  wait_line "$name" '^Waited ' 20
  refresh=$(field "$name" Refresh) frame=$(field "$name" FrameMs) waited=$(field "$name" Waited)
  note "$name: Refresh $refresh FrameMs $frame Waited $waited"
  [ "$refresh" = 60 ] || fail "$name: refresh $refresh, not the fallback 60"
  [ "$frame" = $((1000 / refresh)) ] || fail "$name: FrameMs $frame, not $((1000 / refresh))"
  [ "$waited" -ge 100 ] && [ "$waited" -le 130 ] || fail "$name: WaitMilliseconds(100) took $waited"
  kill -KILL "$pid"
  wait_exit "$pid" 5
done
