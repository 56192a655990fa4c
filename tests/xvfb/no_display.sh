# Without a display LibraryInit gives -1 and the process ends with 255: when
# DISPLAY is missing, when it names a display nobody serves, and when SDL
# would rather fall back on its offscreen driver (nothing asked for).
source "$(dirname "$0")/lib.sh"

# name : env arguments
cases=(
  "x11:-u DISPLAY SDL_VIDEODRIVER=x11"
  "dead-display:DISPLAY=:32765 SDL_VIDEODRIVER=x11"
)
# With a GPU at hand and no display, SDL may rightly take the console.
if ! compgen -G '/dev/dri/card*' >/dev/null; then
  cases+=("nothing-asked:-u DISPLAY -u SDL_VIDEODRIVER"
          "dead-display-nothing-asked:DISPLAY=:32765 -u SDL_VIDEODRIVER")
fi
for c in "${cases[@]}"; do
  name=${c%%:*}
  read -r -a vars <<<"${c#*:}"
  start_app "$name" "${vars[@]}"
  expect_exit "$BG_PID" 255 10
  grep -q 'no window' "$WORK/$name.err" || fail "$name: no reason given on stderr"
  [ ! -s "$WORK/$name.out" ] || fail "$name: went on past LibraryInit"
  note "$name: 255"
done
