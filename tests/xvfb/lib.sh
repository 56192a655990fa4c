# Sourced by the tests of the real window: a private Xvfb, a private runtime
# directory (so that copies in other tests never share a single-instance
# lock), programs started in the background with their output in files,
# waits that always end, and the removal of all of it when the script ends.
#
#   VELLUMBA_APP         the program under test (vellumba-probe, or vellumba)
#   VELLUMBA_SEND_CLOSE  the helper that asks a window to close
#   VELLUMBA_KEEP=1      keep the work directory (logs, screenshots) afterwards
#
# Every wait takes seconds as its last argument and fails the test when they
# run out; nothing here can hang.

set -euo pipefail

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vellumba-xvfb.XXXXXX")
_started=()  # pids of everything started here, ended at exit
_names=()    # the output files worth showing on a failure

_cleanup() {
  local pid
  for pid in "${_started[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${_started[@]}"; do
    for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ "${VELLUMBA_KEEP:-0}" = 1 ]; then
    echo "kept $WORK"
  else
    rm -rf "$WORK"
  fi
}
trap _cleanup EXIT

note() { echo "-- $*"; }

fail() {
  echo "FAIL: $*" >&2
  local name
  for name in "${_names[@]}"; do
    for f in "$WORK/$name.out" "$WORK/$name.err"; do
      [ -s "$f" ] && { echo "--- $f" >&2; tail -n 30 "$f" >&2; }
    done
  done
  exit 1
}

# The copies started here see only their own runtime directory, a sound
# device that needs no hardware, and no Wayland.
mkdir -m 700 "$WORK/run"
export XDG_RUNTIME_DIR="$WORK/run"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
unset WAYLAND_DISPLAY

# xvfb_start [WxHxDEPTH]: a new Xvfb on a display of its choosing; exports DISPLAY.
xvfb_start() {
  local screen=${1:-800x600x24}
  local displayFile="$WORK/xvfb.display"
  : >"$displayFile"
  # -displayfd: Xvfb picks a free display and writes its number once it serves it.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$displayFile" \
    >"$WORK/xvfb.log" 2>&1 &
  _started+=("$!")
  local xvfbPid=$!
  for _ in $(seq 100); do
    if [ -s "$displayFile" ] && grep -q '^[0-9]' "$displayFile"; then
      export DISPLAY=":$(head -n 1 "$displayFile")"
      note "Xvfb on $DISPLAY"
      return 0
    fi
    kill -0 "$xvfbPid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$WORK/xvfb.log" >&2
  fail "Xvfb did not start"
}

# start_bg NAME COMMAND...: runs it in the background; output in $WORK/NAME.out
# and .err; its pid in BG_PID.
start_bg() {
  local name=$1
  shift
  "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" &
  BG_PID=$!
  _started+=("$BG_PID")
  _names+=("$name")
}

# start_app NAME [VAR=VALUE | -u VAR]...: the program under test, with these
# variables set or removed, in any order.
start_app() {
  local name=$1
  shift
  local unset=() set=()
  while [ $# -gt 0 ]; do
    if [ "$1" = -u ]; then unset+=(-u "$2"); shift 2; else set+=("$1"); shift; fi
  done
  start_bg "$name" env "${unset[@]}" "${set[@]}" "$VELLUMBA_APP"
}

# wait_line NAME REGEX SECONDS: until a line of NAME's output matches; the
# line in LINE.
wait_line() {
  local name=$1 regex=$2 seconds=$3
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -le "$deadline" ]; do
    if LINE=$(grep -E -m 1 -- "$regex" "$WORK/$name.out" 2>/dev/null); then return 0; fi
    sleep 0.05
  done
  fail "$name: no line /$regex/ within ${seconds}s"
}

# field NAME KEY: the value after "KEY " in NAME's output ("FrameMs 16" -> 16).
field() {
  grep -E -m 1 "^$2 " "$WORK/$1.out" | cut -d' ' -f2
}

# timing_log NAME: the file for the VELLUMBA_TIMING_LOG of the copy started as NAME.
timing_log() { printf '%s/%s.timing' "$WORK" "$1"; }

# measured NAME SECONDS: once NAME's timing log is complete, the game's
# start-up measurement redone on it: the last clock reading before the first
# present, then the first after each of 30 presents. The 30 intervals in
# INTERVALS, their sum divided by 30 in MEASURED.
measured() {
  local name=$1 seconds=$2
  local file deadline=$((SECONDS + seconds))
  file=$(timing_log "$name")
  until grep -qx end "$file" 2>/dev/null; do
    [ "$SECONDS" -le "$deadline" ] || fail "$name: no complete timing log within ${seconds}s"
    sleep 0.05
  done
  INTERVALS=$(awk '
    $1 == "present" { if (presents > 0 && !(presents in t)) exit 1; presents++; after = 1 }
    $1 == "clock" && presents == 0 { t0 = $2 }
    $1 == "clock" && after { t[presents] = $2; after = 0 }
    END {
      if (t0 == "" || !(30 in t)) exit 1
      for (i = 1; i <= 30; i++) {
        d = t[i] - t0; if (d < 0) d += 4294967296  # the clock is 32 bits wide
        printf "%s%d", (i > 1 ? " " : ""), d; t0 = t[i]
      }
    }' "$file") || fail "$name: the timing log $file does not hold 30 presents, each with a reading after it"
  MEASURED=$(( (${INTERVALS// /+}) / 30 ))
}

# retry_timing WHAT ATTEMPT_FUNCTION: calls the function with 1, 2, 3 until it
# returns 0. A figure measured on the wall clock can miss once because the
# machine was busy; a fault misses every time. The function notes what it
# measured; on a miss it sets MISS to why and returns 1, and on anything that
# is no matter of timing it fails at once.
retry_timing() {
  local what=$1 attempt_function=$2 attempt
  for attempt in 1 2 3; do
    MISS=""
    if "$attempt_function" "$attempt"; then return 0; fi
    note "$what: attempt $attempt of 3 missed: $MISS"
  done
  fail "$what: missed in all 3 attempts"
}

# wait_window TITLE SECONDS: the id of the one window with exactly this
# caption, in WINDOW.
wait_window() {
  local title=$1 seconds=$2
  local pattern
  pattern="^$(printf '%s' "$title" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -le "$deadline" ]; do
    WINDOW=$(xdotool search --name "$pattern" 2>/dev/null | head -n 1 || true)
    [ -n "$WINDOW" ] && return 0
    sleep 0.05
  done
  fail "no window \"$title\" within ${seconds}s"
}

# count_windows TITLE: how many windows have exactly this caption.
count_windows() {
  local pattern
  pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
  xdotool search --name "$pattern" 2>/dev/null | wc -l
}

# wait_exit PID SECONDS: until it ends; its exit code in EXIT_CODE.
wait_exit() {
  local pid=$1 seconds=$2
  local deadline=$((SECONDS + seconds))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -le "$deadline" ] || fail "pid $pid still running after ${seconds}s"
    sleep 0.05
  done
  EXIT_CODE=0
  wait "$pid" || EXIT_CODE=$?
}

# expect_exit PID CODE SECONDS
expect_exit() {
  wait_exit "$1" "$3"
  [ "$EXIT_CODE" = "$2" ] || fail "pid $1 ended with $EXIT_CODE, not $2"
}

# still_running PID SECONDS: it must not end within that time.
still_running() {
  sleep "$2"
  kill -0 "$1" 2>/dev/null || fail "pid $1 ended too early"
}

# focus WINDOW: gives it the keyboard, as a click would (no window manager here).
focus() { xdotool windowfocus --sync "$1"; }

root_window() { xwininfo -root | awk '/Window id:/ { print $4 }'; }

# close_window WINDOW: the close box, as a window manager sends it.
close_window() { "$VELLUMBA_SEND_CLOSE" "$1" || fail "could not ask window $1 to close"; }

# screenshot WINDOW FILE: the window's picture as it is on the screen.
screenshot() { import -window "$1" "$2" 2>/dev/null || fail "no screenshot of window $1"; }

# cpu_share PID SECONDS: the share of one core the process used over that
# time, in percent, in CPU_SHARE (CPU time, so a busy machine lowers it at most).
cpu_share() {
  local pid=$1 seconds=$2 ticks0 ticks1 wall0 wall1
  ticks0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat") wall0=$EPOCHREALTIME
  sleep "$seconds"
  ticks1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat") wall1=$EPOCHREALTIME
  CPU_SHARE=$(awk -v t="$((ticks1 - ticks0))" -v hz="$(getconf CLK_TCK)" -v w0="$wall0" \
    -v w1="$wall1" 'BEGIN { printf "%.1f", 100 * t / hz / (w1 - w0) }')
}

# expect_idle PID WHAT: while the game only polls its keys, it uses at most
# 20 % of a core over 3 s; a poll that spins takes a whole one.
expect_idle() {
  cpu_share "$1" 3
  note "$2: $CPU_SHARE % of a core"
  awk -v share="$CPU_SHARE" 'BEGIN { exit !(share <= 20) }' || fail "$2 used $CPU_SHARE % of a core"
}

# remap WINDOW BEFORE SECONDS: unmaps the window and maps it again, as
# minimising and restoring do, gives it the focus back, and waits until its
# picture equals the file BEFORE again.
remap() {
  local window=$1 before=$2 seconds=$3 differing
  xdotool windowunmap --sync "$window"
  xdotool windowmap --sync "$window"
  focus "$window"
  local deadline=$((SECONDS + seconds))
  while :; do
    screenshot "$window" "$WORK/remapped.png"
    differing=$(compare -metric AE "$before" "$WORK/remapped.png" null: 2>&1 || true)
    [ "$differing" = 0 ] && return 0
    [ "$SECONDS" -le "$deadline" ] || break
    sleep 0.05
  done
  cp "$WORK/remapped.png" "${before%.png}.remapped.png"
  fail "mapped again, the window shows $differing pixels other than before ($before)"
}

: "${VELLUMBA_APP:?VELLUMBA_APP names the program under test}"
